#include "forms/web_page.h"

std::string WebPageUrl(const char* adapterIp) {
  return std::string("http://") + adapterIp;
}

std::string WebPageCommandLine(const char* adapterIp) {
  return "explorer " + WebPageUrl(adapterIp);
}
