/*
 * Reads a password from a terminal with echo turned off, then restores the saved settings; when
 * stdin is no terminal, it reads nothing and returns no value.
 */
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "cli/password_prompt.h"
#include "cli/read_line.h"

std::optional<std::string> PromptForPassword(const char* prompt) {
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios saved;
  tcgetattr(STDIN_FILENO, &saved);
  termios silent = saved;
  silent.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  const std::string password = ReadLine(stdin);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  // The typed line end was not echoed, so this newline keeps later stderr output off the prompt's
  // line.
  std::fputs("\n", stderr);
  return password;
}
