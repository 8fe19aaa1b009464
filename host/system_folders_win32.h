#pragma once
// The system's own folders, from which the programs start and load the system's programs and
// libraries by full path: a bare name is looked for in the current folder first, where anyone
// may have planted a file of that name.

#include <string>

#include "host/path_in_folder.h"

// Such as "C:\WINDOWS" (explorer.exe lives here) and "C:\WINDOWS\SYSTEM" or
// "C:\WINNT\system32" (the libraries); without a trailing backslash.
std::string WindowsFolder();
std::string SystemFolder();
