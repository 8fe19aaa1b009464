// The password prompt on a real terminal (a pseudo-terminal of the test's own): Ctrl-C while it
// waits ends the process as usual, and the terminal echoes again afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "cli/host/password_prompt.h"

namespace {

bool Echoes(int terminal) {
  termios mode;
  return tcgetattr(terminal, &mode) == 0 && (mode.c_lflag & ECHO);
}

TEST(PasswordPrompt, CtrlCAtThePromptLeavesTheTerminalEchoing) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const char* const name = ptsname(master);
  ASSERT_NE(name, nullptr);
  const int terminal = open(name, O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_TRUE(Echoes(terminal));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A session of its own with the terminal as its controlling one, as a shell's job has.
    setsid();
    const int own = open(name, O_RDWR);
    dup2(own, STDIN_FILENO);
    dup2(own, STDERR_FILENO);
    PromptForPassword("Password: ");
    _exit(0);
  }
  bool silent = false;
  for (int i = 0; i < 500 && !silent; ++i) {
    silent = !Echoes(terminal);
    if (!silent) usleep(10000);
  }
  EXPECT_TRUE(silent) << "the prompt turns the echo off";
  ASSERT_EQ(write(master, "\x03", 1), 1);  // Ctrl-C, as the terminal's user types it
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "ended by the interrupt";
  EXPECT_TRUE(Echoes(terminal)) << "the echo is back on";
  close(terminal);
  close(master);
}

}  // namespace
