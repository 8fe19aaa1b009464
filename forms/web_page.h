#pragma once
// The adapter's web page, which the window's Configuration button and `dunmere-cli open` open.

#include <string>

// "http://" and the adapter's IP text.
std::string WebPageUrl(const char* adapterIp);

// The Windows command line that opens the page: the system's explorer with the URL.
std::string WebPageCommandLine(const char* adapterIp);
