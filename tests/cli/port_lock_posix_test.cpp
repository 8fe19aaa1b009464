// The port's lock on Linux, on the real files in /tmp: the runs of one network namespace take
// turns, a waiting run learns the holder from the kernel (and whether it has bound the port);
// a holder never removes a file that another run made since, and a lock on a removed file is no
// turn; what others may have put at the file's path (a link, a FIFO, a directory, a second name
// of another file) is never followed, written or waited on. The test runs in a network namespace
// of its own, so that the paths are its own; it needs root for that and is skipped without it.
#include "cli/host/port_lock.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

constexpr uid_t kNobody = 65534;

// Run once, just before the next exclusive flock of this process.
std::function<void()> beforeLock;

}  // namespace

// The lock's flock as the test sees it: the code under test calls this one.
extern "C" int flock(int file, int operation) {
  using Flock = int (*)(int, int);
  static const Flock real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
  if (beforeLock && (operation & LOCK_EX)) {
    const std::function<void()> run = std::move(beforeLock);
    beforeLock = nullptr;
    run();
  }
  return real(file, operation);
}

namespace {

std::string PathOf(const char* suffix) {
  struct stat ns;
  if (stat("/proc/self/ns/net", &ns) != 0) return {};
  return "/tmp/dunmere-cli-13579-net" + std::to_string(ns.st_ino) + suffix;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string OwnCommand() {
  std::string command = FileText("/proc/self/comm");
  if (!command.empty() && command.back() == '\n') command.pop_back();
  return command;
}

// Another process: a child that runs `hold` (true when it holds what it should), tells the parent
// and keeps it until told to let go or to go on to `next`.
class OtherProcess {
 public:
  explicit OtherProcess(const std::function<bool()>& hold,
                        const std::function<bool()>& next = nullptr) {
    if (pipe(ready_) != 0 || pipe(go_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(go_[1]);
      Tell(hold());
      char said = 0;
      while (read(go_[0], &said, 1) == 1 && next) Tell(next());
      UnlockPort();
      _exit(0);
    }
    close(go_[0]);
    close(ready_[1]);
    done_ = Heard();
  }
  ~OtherProcess() { GiveBack(); }
  bool Done() const { return done_; }
  pid_t Pid() const { return pid_; }
  // Tells the child to run `next`; true when it did.
  bool Next() {
    const char go = 'g';
    return write(go_[1], &go, 1) == 1 && Heard();
  }
  void GiveBack() {
    if (pid_ <= 0) return;
    close(go_[1]);
    waitpid(pid_, nullptr, 0);
    close(ready_[0]);
    pid_ = 0;
  }

 private:
  void Tell(bool done) {
    const char said = done ? 'y' : 'n';
    if (write(ready_[1], &said, 1) != 1) _exit(1);
  }
  bool Heard() {
    char said = 0;
    return read(ready_[0], &said, 1) == 1 && said == 'y';
  }
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t pid_ = 0;
  bool done_ = false;
};

bool TakeLock() {
  return TryLockPort().outcome == PortLockAttempt::kTaken;
}

class PortLockFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
      GTEST_SKIP() << "needs root for a network namespace of its own";
    path_ = PathOf(".lock");
    queue_ = PathOf(".queue");
    unlink(path_.c_str());
    unlink(queue_.c_str());
  }
  void TearDown() override {
    UnlockPort();
    for (const std::string& path : {path_, queue_}) {
      if (path.empty()) continue;
      unlink(path.c_str());
      rmdir(path.c_str());
    }
  }
  std::string path_;
  std::string queue_;
};

TEST_F(PortLockFile, RunsTakeTurnsAndTheWaitingOneIsQueued) {
  OtherProcess other(TakeLock, OthersWaitForPort);
  ASSERT_TRUE(other.Done());
  struct stat status;
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u) << "every user's runs lock it; none writes it";
  EXPECT_FALSE(OthersWaitForPort());

  const PortLockAttempt waiting = TryLockPort();
  EXPECT_EQ(waiting.outcome, PortLockAttempt::kHeld);
  EXPECT_EQ(waiting.holder, OwnCommand() + " (pid " + std::to_string(other.Pid()) + ", user root)");
  EXPECT_FALSE(waiting.holderHasPort);
  EXPECT_TRUE(other.Next()) << "the holder sees this run wait";

  other.GiveBack();
  EXPECT_NE(access(path_.c_str(), F_OK), 0) << "the file goes with its holder";
  EXPECT_TRUE(TakeLock());
  EXPECT_NE(access(queue_.c_str(), F_OK), 0) << "the queue goes with its last run";
  EXPECT_FALSE(OthersWaitForPort()) << "a run that took the lock waits no more";
}

// The holder is named as the kernel tells, whatever the file holds: another user's process that
// locks the file without being a run is named with its user, and it has the port only once it
// binds it.
TEST_F(PortLockFile, TheHolderIsNamedFromTheKernel) {
  {
    std::ofstream record(path_);
    record << "1 dunmere-cli watch\n";
  }
  chmod(path_.c_str(), 0644);
  int port = -1;
  OtherProcess other(
      [&] {
        const int file = open(path_.c_str(), O_RDONLY);
        return setgid(kNobody) == 0 && setuid(kNobody) == 0 && flock(file, LOCK_EX) == 0;
      },
      [&] {
        port = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(13579);
        return bind(port, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      });
  ASSERT_TRUE(other.Done());
  const passwd* nobody = getpwuid(kNobody);
  const std::string named = OwnCommand() + " (pid " + std::to_string(other.Pid()) + ", user " +
                            (nobody ? nobody->pw_name : std::to_string(kNobody)) + ")";

  PortLockAttempt waiting = TryLockPort();
  EXPECT_EQ(waiting.outcome, PortLockAttempt::kHeld);
  EXPECT_EQ(waiting.holder, named);
  EXPECT_FALSE(waiting.holderHasPort);

  ASSERT_TRUE(other.Next());
  waiting = TryLockPort();
  EXPECT_EQ(waiting.outcome, PortLockAttempt::kHeld);
  EXPECT_TRUE(waiting.holderHasPort);
}

// A holder whose file another run removed and replaced gives its lock back without removing
// the other run's file.
TEST_F(PortLockFile, AHolderRemovesNoFileThatAnotherRunMadeSince) {
  OtherProcess other([] { return true; }, TakeLock);
  ASSERT_TRUE(TakeLock());
  ASSERT_EQ(unlink(path_.c_str()), 0);
  ASSERT_TRUE(other.Next());
  UnlockPort();
  EXPECT_EQ(access(path_.c_str(), F_OK), 0) << "the other run's file stays";
  EXPECT_EQ(TryLockPort().outcome, PortLockAttempt::kHeld);
}

// A run whose lock file its holder removed between the run's opening and its locking of it holds
// nothing: the holder may have taken a new file meanwhile. The run is stopped just before it
// locks, while the holder gives its lock back and takes it again.
TEST_F(PortLockFile, ALockOnAFileThatItsHolderRemovedIsNoTurn) {
  int toRun[2], toHolder[2];
  ASSERT_EQ(pipe(toRun), 0);
  ASSERT_EQ(pipe(toHolder), 0);
  const pid_t run = fork();
  if (run == 0) {
    char said = 0;
    if (read(toRun[0], &said, 1) != 1) _exit(1);
    beforeLock = [&] {
      if (write(toHolder[1], "o", 1) != 1 || read(toRun[0], &said, 1) != 1) _exit(1);
    };
    const char outcome = TryLockPort().outcome == PortLockAttempt::kTaken ? 't' : 'h';
    _exit(write(toHolder[1], &outcome, 1) == 1 ? 0 : 1);
  }
  ASSERT_TRUE(TakeLock());
  char said = 0;
  ASSERT_EQ(write(toRun[1], "s", 1), 1);
  ASSERT_EQ(read(toHolder[0], &said, 1), 1);  // the run has opened the file
  UnlockPort();
  ASSERT_TRUE(TakeLock());
  ASSERT_EQ(write(toRun[1], "g", 1), 1);
  ASSERT_EQ(read(toHolder[0], &said, 1), 1);
  EXPECT_EQ(said, 'h') << "both runs took the lock";
  waitpid(run, nullptr, 0);
}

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
       "is not a plain file of its own"},
  };
  for (const auto& c : cases) {
    {
      std::ofstream file(victim);
      file << "precious\n";
    }
    ASSERT_EQ(c.plant(path_, victim), 0) << c.what;
    const PortLockAttempt attempt = TryLockPort();
    EXPECT_EQ(attempt.outcome, PortLockAttempt::kUnusable) << c.what;
    EXPECT_EQ(attempt.why, "the lock file " + path_ + " " + c.why) << c.what;
    EXPECT_EQ(FileText(victim), "precious\n") << c.what;
    UnlockPort();
    EXPECT_TRUE(unlink(path_.c_str()) == 0 || rmdir(path_.c_str()) == 0) << c.what << " stays";
    unlink(victim.c_str());
  }
}

}  // namespace
