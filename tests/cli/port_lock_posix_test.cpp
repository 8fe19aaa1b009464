// The port's lock on Linux, on the real file in /tmp: the runs of one network namespace take
// turns and a waiting run learns the holder; what others may have put at the file's path (a
// link, a FIFO, a directory, a second name of another file) is never followed, written or waited
// on. The test runs in a network namespace of its own, so that the path is its own; it needs
// root for that and is skipped without it.
#include "cli/host/port_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string LockPath() {
  struct stat ns;
  if (stat("/proc/self/ns/net", &ns) != 0) return {};
  return "/tmp/dunmere-cli-13579-net" + std::to_string(ns.st_ino) + ".lock";
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Another run: a child process that takes the lock and holds it until told to give it back.
class OtherRun {
 public:
  OtherRun() {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(release_[1]);  // so that the parent's close is the end of the pipe
      const bool taken = TryLockPort("dunmere-cli watch").outcome == PortLockAttempt::kTaken;
      char said = taken ? 'y' : 'n';
      if (write(ready[1], &said, 1) != 1 || read(release_[0], &said, 1) < 0) _exit(1);
      UnlockPort();
      _exit(0);
    }
    close(release_[0]);
    close(ready[1]);
    char said = 0;
    taken_ = read(ready[0], &said, 1) == 1 && said == 'y';
    close(ready[0]);
  }
  ~OtherRun() { GiveBack(); }
  bool Taken() const { return taken_; }
  pid_t Pid() const { return pid_; }
  void GiveBack() {
    if (pid_ <= 0) return;
    close(release_[1]);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = 0;
  bool taken_ = false;
};

class PortLockFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
      GTEST_SKIP() << "needs root for a network namespace of its own";
    path_ = LockPath();
    unlink(path_.c_str());
  }
  void TearDown() override {
    UnlockPort();
    if (!path_.empty()) {
      unlink(path_.c_str());
      rmdir(path_.c_str());
    }
  }
  std::string path_;
};

TEST_F(PortLockFile, RunsTakeTurnsAndTheWaitingOneLearnsTheHolder) {
  OtherRun other;
  ASSERT_TRUE(other.Taken());
  EXPECT_EQ(FileText(path_), std::to_string(other.Pid()) + " dunmere-cli watch\n");
  struct stat status;
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666u) << "every user's runs take their turns by it";

  const PortLockAttempt waiting = TryLockPort("dunmere-cli search");
  EXPECT_EQ(waiting.outcome, PortLockAttempt::kHeld);
  EXPECT_EQ(waiting.holder, "dunmere-cli watch (pid " + std::to_string(other.Pid()) + ")");

  other.GiveBack();
  EXPECT_NE(access(path_.c_str(), F_OK), 0) << "the file goes with its holder";
  EXPECT_EQ(TryLockPort("dunmere-cli search").outcome, PortLockAttempt::kTaken);
}

// A record whose process has ended names no one.
TEST_F(PortLockFile, AStaleRecordNamesNoOne) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  {
    std::ofstream record(path_);
    record << ended << " dunmere-cli search\n";
  }
  const int file = open(path_.c_str(), O_RDONLY);
  ASSERT_EQ(flock(file, LOCK_EX), 0);
  const PortLockAttempt waiting = TryLockPort("dunmere-cli search");
  EXPECT_EQ(waiting.outcome, PortLockAttempt::kHeld);
  EXPECT_EQ(waiting.holder, "");
  close(file);}

// Whatever another user put at the path first makes the runs go without turns (with the reason),
// and is left as it was: no link followed, nothing written, no wait on a FIFO.
TEST_F(PortLockFile, WhatOthersPutAtThePathIsNeitherFollowedNorWritten) {
  const std::string victim = path_ + ".victim";
  const struct {
    const char* what;
    int (*plant)(const std::string& path, const std::string& victim);
    const char* why;
  } cases[] = {
      {"a symbolic link",
       [](const std::string& p, const std::string& v) { return symlink(v.c_str(), p.c_str()); },
       "cannot be opened: Too many levels of symbolic links"},
      {"a second name of a file",
       [](const std::string& p, const std::string& v) { return link(v.c_str(), p.c_str()); },
       "is not a plain file of its own"},
      {"a FIFO", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0666); },
       "is not a plain file of its own"},
      {"a directory",
       [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0777); },
       "cannot be opened: Is a directory"},
  };
  for (const auto& c : cases) {
    {
      std::ofstream file(victim);
      file << "precious\n";
    }
    ASSERT_EQ(c.plant(path_, victim), 0) << c.what;
    const PortLockAttempt attempt = TryLockPort("dunmere-cli search");
    EXPECT_EQ(attempt.outcome, PortLockAttempt::kUnusable) << c.what;
    EXPECT_EQ(attempt.why, "the lock file " + path_ + " " + c.why) << c.what;
    EXPECT_EQ(FileText(victim), "precious\n") << c.what;
    UnlockPort();
    EXPECT_TRUE(unlink(path_.c_str()) == 0 || rmdir(path_.c_str()) == 0) << c.what << " stays";
    unlink(victim.c_str());
  }
}

}  // namespace
