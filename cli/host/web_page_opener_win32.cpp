// The window's way: the system's explorer with the URL on its command line.
#include <windows.h>

#include "cli/host/web_page_opener.h"
#include "forms/web_page.h"
#include "host/system_folders_win32.h"

std::string OpenWebPage(const char* adapterIp) {
  const std::string commandLine = WebPageCommandLine(WindowsFolder(), adapterIp);
  // WinExec's results up to 31 are its error codes.
  const UINT result = WinExec(commandLine.c_str(), SW_HIDE);
  if (result > 31) return {};
  return "explorer did not start (system error " + std::to_string(result) + ")";
}
