#include <windows.h>

#include "cli/host/terminal.h"

bool StandardErrorIsTerminal() {
  // Only a console counts: the NUL device also passes _isatty.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
