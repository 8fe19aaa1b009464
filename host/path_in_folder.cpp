/*
 * Joins a folder and a file name with one backslash between them.
 */
#include "host/path_in_folder.h"

std::string PathInFolder(const std::string& folder, const char* name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}
