#pragma once
// The adapter's web page, which the window's Configuration button and `dunmere-cli open` open.

#include <string>

// "http://" and the adapter's IP text.
std::string WebPageUrl(const char* adapterIp);

// The Windows command line that opens the page: the system's explorer, by its full path in the
// Windows folder (a bare "explorer" is looked for in the current folder first), quoted for a
// folder that holds a space, with the URL.
std::string WebPageCommandLine(const std::string& windowsFolder, const char* adapterIp);
