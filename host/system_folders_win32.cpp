/*
 * Reads the Windows and system folder paths through their Win32 queries, giving an empty string
 * when a query fails.
 */
#include "host/system_folders_win32.h"

#include <windows.h>

namespace {

std::string FolderFrom(UINT(WINAPI* query)(LPSTR, UINT)) {
  char folder[MAX_PATH + 1] = {};
  const UINT length = query(folder, sizeof folder);
  // A result as large as the buffer or larger means the path did not fit.
  if (length == 0 || length >= sizeof folder) return {};
  return std::string(folder, length);
}

}  // namespace

std::string WindowsFolder() {
  return FolderFrom(GetWindowsDirectoryA);
}

std::string SystemFolder() {
  return FolderFrom(GetSystemDirectoryA);
}
