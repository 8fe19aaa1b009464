#include "forms/web_page.h"

std::string WebPageUrl(const char* adapterIp) {
  return std::string("http://") + adapterIp;
}

std::string WebPageCommandLine(const std::string& explorerPath, const char* adapterIp) {
  return "\"" + explorerPath + "\" " + WebPageUrl(adapterIp);
}
