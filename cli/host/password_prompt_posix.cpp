#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>

#include "cli/host/password_prompt.h"
#include "cli/host/read_line.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kEndingSignalCount = std::size(kEndingSignals);
termios echoingTerminal;

// A signal that ends the process while the echo is off puts it back first, so that the shell
// the user returns to echoes again; then the signal takes its usual course.
void RestoreEchoAndEnd(int signalNumber) {
  tcsetattr(STDIN_FILENO, TCSANOW, &echoingTerminal);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

std::optional<std::string> PromptForPassword(const char* prompt) {
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  tcgetattr(STDIN_FILENO, &echoingTerminal);
  struct sigaction restoring = {}, previous[kEndingSignalCount];
  restoring.sa_handler = RestoreEchoAndEnd;
  sigemptyset(&restoring.sa_mask);
  for (size_t i = 0; i < kEndingSignalCount; ++i)
    sigaction(kEndingSignals[i], &restoring, &previous[i]);
  termios silent = echoingTerminal;
  silent.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  const std::string password = ReadLine(stdin);
  tcsetattr(STDIN_FILENO, TCSANOW, &echoingTerminal);
  for (size_t i = 0; i < kEndingSignalCount; ++i)
    sigaction(kEndingSignals[i], &previous[i], nullptr);
  std::fputs("\n", stderr);
  return password;
}
