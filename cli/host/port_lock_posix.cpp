// The port lock on Linux: flock on a file in /tmp that every user's runs share. The file is one
// per network namespace (a port belongs to one), and /tmp is sticky and world-writable, so a file
// there may have been made by anyone: it is opened without following a link and without waiting
// on a FIFO, used only when it is a plain file with no other name, and what it records of its
// holder is shown only while that process lives. A file that cannot be used makes the runs go
// without turns, with a warning, rather than wait for a lock that nobody can take. The holder
// removes the file it made as it gives the lock back (no file per namespace is left behind), so
// a lock is good only on the file that the path names still.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/host/port_lock.h"
#include "net/protocol.h"

namespace {

int heldFile = -1;  // the lock file while this run holds its lock
bool heldWritable = false;  // and whether its record is this run's
std::string heldPath;

// A lock on a file that its holder removed meanwhile is nobody's: the next run makes another.
constexpr int kAttempts = 3;

// The holder's record: "PID COMMAND\n"; longer ones are cut.
constexpr size_t kRecordBytes = 160;

std::string LockPath() {
  std::string path = "/tmp/dunmere-cli-" + std::to_string(kAdapterPort);
  struct stat ns;
  if (stat("/proc/self/ns/net", &ns) == 0) path += "-net" + std::to_string(ns.st_ino);
  return path + ".lock";
}

// Creates the file writable by every user's runs whatever the umask, or opens the one there:
// read-only when another user's file allows no more (a read-only file can be locked all the
// same; its holder then records nothing).
int OpenLockFile(const std::string& path, bool& writable) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
  if (file >= 0) fchmod(file, 0666);
  if (file < 0) file = open(path.c_str(), O_RDWR | kFlags);
  writable = file >= 0;
  if (file < 0 && errno == EACCES) file = open(path.c_str(), O_RDONLY | kFlags);
  return file;
}

// Empties the record; false when the system refused.
bool ClearRecord(int file) {
  return ftruncate(file, 0) == 0;
}

// Whether the path names the open file still.
bool NamesFile(const std::string& path, int file) {
  struct stat named, opened;
  return lstat(path.c_str(), &named) == 0 && fstat(file, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool Alive(long pid) {
  return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// "COMMAND (pid PID)" from the record, or empty when there is none or its process has ended.
std::string HolderOf(int file) {
  char record[kRecordBytes + 1];
  const ssize_t length = pread(file, record, kRecordBytes, 0);
  if (length <= 0) return {};
  record[length] = 0;
  char* rest = nullptr;
  errno = 0;
  const long pid = std::strtol(record, &rest, 10);
  if (errno != 0 || rest == record || *rest != ' ' || !Alive(pid)) return {};
  const std::string command(rest + 1, std::strcspn(rest + 1, "\n"));
  return command + " (pid " + std::to_string(pid) + ")";
}

PortLockAttempt Unusable(const std::string& path, const std::string& reason) {
  return {PortLockAttempt::kUnusable, {}, "the lock file " + path + " " + reason};
}

// One attempt on the file the path names now; kHeld with no holder when its holder removed it
// while this run locked it.
PortLockAttempt TryLockFile(const std::string& path, const char* command) {
  bool writable = false;
  const int file = OpenLockFile(path, writable);
  if (file < 0) return Unusable(path, std::string("cannot be opened: ") + std::strerror(errno));
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
    close(file);
    return Unusable(path, "is not a plain file of its own");
  }
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    PortLockAttempt attempt{PortLockAttempt::kHeld, HolderOf(file), {}};
    close(file);
    if (error == EWOULDBLOCK) return attempt;
    return Unusable(path, std::string("cannot be locked: ") + std::strerror(error));
  }
  if (!NamesFile(path, file)) {
    close(file);
    return {PortLockAttempt::kHeld, {}, {}};
  }
  heldFile = file;
  heldPath = path;
  const std::string record = std::to_string(getpid()) + " " + command + "\n";
  heldWritable = writable && ClearRecord(file) &&
                 pwrite(file, record.data(), record.size(), 0) == ssize_t(record.size());
  return {PortLockAttempt::kTaken, {}, {}};
}

}  // namespace

PortLockAttempt TryLockPort(const char* command) {
  if (heldFile >= 0) return {PortLockAttempt::kTaken, {}, {}};
  const std::string path = LockPath();
  PortLockAttempt attempt;
  for (int i = 0; i < kAttempts; ++i) {
    attempt = TryLockFile(path, command);
    if (attempt.outcome != PortLockAttempt::kHeld || !attempt.holder.empty()) break;
  }
  return attempt;
}

void UnlockPort() {
  if (heldFile < 0) return;
  // No record outlives its holder, so that the next reader does not name a run that has ended;
  // the sticky directory lets only the file's owner remove it.
  if (heldWritable) ClearRecord(heldFile);
  if (NamesFile(heldPath, heldFile)) unlink(heldPath.c_str());
  close(heldFile);  // gives the lock back
  heldFile = -1;
}
