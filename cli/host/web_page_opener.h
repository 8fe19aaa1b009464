#pragma once
// Opens an adapter's web page in the desktop's browser, without waiting for the browser.

#include <string>

// Why the opener could not be started or failed, empty when the page is on its way.
std::string OpenWebPage(const char* adapterIp);
