/*
 * Reports whether file descriptor 2 is a terminal.
 */
#include <unistd.h>

#include "cli/host/terminal.h"

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}
