#pragma once
// A Windows path from a folder and a file name, pure so that it builds and is tested everywhere.

#include <string>

// folder + "\" + name, with one backslash whether or not the folder ends in one (a root).
std::string PathInFolder(const std::string& folder, const char* name);
