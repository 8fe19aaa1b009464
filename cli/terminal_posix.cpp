/*
 * Reports whether standard error is a terminal, using isatty.
 */
#include <unistd.h>

#include "cli/terminal.h"

bool ErrorStreamIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}
