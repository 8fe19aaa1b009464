/*
 * Builds the adapter page's URL and the command line that opens it in the system's explorer.
 */
#include "forms/web_page.h"

#include "host/path_in_folder.h"

std::string WebPageUrl(const char* adapterIp) {
  return std::string("http://") + adapterIp;
}

std::string WebPageCommandLine(const std::string& windowsFolder, const char* adapterIp) {
  return "\"" + PathInFolder(windowsFolder, "explorer.exe") + "\" " + WebPageUrl(adapterIp);
}
