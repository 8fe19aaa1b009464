#include <windows.h>

#include "cli/terminal.h"

bool ErrorStreamIsTerminal() {
  // Only a console has a mode: the NUL device also passes _isatty.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
