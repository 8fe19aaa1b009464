/*
 * Prompts on standard error, reads one line from the console with echo switched off, and then puts
 * back the mode saved before; input that is not a console yields nothing.
 */
#include <windows.h>

#include <cstdio>

#include "cli/host/password_prompt.h"
#include "cli/host/read_line.h"

std::optional<std::string> PromptForPassword(const char* prompt) {
  // Only a console counts: the NUL device also passes _isatty.
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0;
  if (!GetConsoleMode(input, &saved)) return std::nullopt;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  SetConsoleMode(input, saved & ~DWORD(ENABLE_ECHO_INPUT));
  const std::string password = ReadLine(stdin);
  SetConsoleMode(input, saved);
  std::fputs("\n", stderr);
  return password;
}
