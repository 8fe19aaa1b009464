// The port lock on Linux: flock on a file in /tmp that every user's runs share
// (shared_file_posix.h). A file that cannot be used makes the runs go without turns, with a
// warning, rather than wait for a lock that nobody can take. The holder removes the file as it
// gives the lock back (no file per namespace is left behind), so a lock is good only on the file
// that the path names still. Who holds it is read from the kernel's table of locks. The runs that
// wait hold a shared lock on a second file, the queue, which a run that takes turn after turn looks
// at first.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/host/port_holders.h"
#include "cli/host/port_lock.h"
#include "cli/host/proc_locks.h"
#include "cli/host/process_names_posix.h"
#include "cli/host/shared_file_posix.h"

namespace {

int heldFile = -1;   // the lock file while this run holds its lock
int queueFile = -1;  // the queue while this run waits
std::string heldPath;

// A file removed by another run while this one opened or locked it is tried again.
constexpr int kAttempts = 3;

const char kLockSuffix[] = ".lock";
const char kQueueSuffix[] = ".queue";

PortLockAttempt Unusable(const std::string& path, const std::string& reason) {
  return {PortLockAttempt::kUnusable, {}, true, "the lock file " + path + " " + reason};
}

// The holder of the lock on the open file, as the kernel's table of locks names it.
PortLockAttempt Held(int file) {
  PortLockAttempt attempt{PortLockAttempt::kHeld, {}, true, {}};
  struct stat status;
  if (fstat(file, &status) != 0) return attempt;
  std::ifstream table("/proc/locks");
  std::ostringstream listing;
  listing << table.rdbuf();
  const std::optional<long> owner =
      LockOwnerIn(listing.str(), major(status.st_dev), minor(status.st_dev), status.st_ino);
  if (!owner) return attempt;  // given back meanwhile: the next attempt takes it
  attempt.holder = ProcessText(*owner);
  // A process out of sight may well hold the port.
  attempt.holderHasPort = *owner == 0 || ProcessHoldsPort(*owner);
  return attempt;
}

// One attempt on the file the path names now; nothing when another run removed it meanwhile.
std::optional<PortLockAttempt> TryLockFile(const std::string& path) {
  const SharedFileOpening opening = OpenSharedFile(path, true);
  if (opening.file < 0) return Unusable(path, opening.why);
  if (flock(opening.file, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    const PortLockAttempt attempt =
        error == EWOULDBLOCK
            ? Held(opening.file)
            : Unusable(path, std::string("cannot be locked: ") + std::strerror(error));
    close(opening.file);
    return attempt;
  }
  if (!NamesFile(path, opening.file)) {
    close(opening.file);
    return std::nullopt;
  }
  heldFile = opening.file;
  heldPath = path;
  return PortLockAttempt{PortLockAttempt::kTaken, {}, true, {}};
}

void JoinQueue() {
  const std::string path = SharedFilePath(kQueueSuffix);
  for (int i = 0; queueFile < 0 && i < kAttempts; ++i) {
    const SharedFileOpening opening = OpenSharedFile(path, true);
    if (opening.file < 0) return;  // the runs then wait without the watch's yielding
    if (flock(opening.file, LOCK_SH | LOCK_NB) == 0 && NamesFile(path, opening.file))
      queueFile = opening.file;
    else
      close(opening.file);
  }
}

// The last run to leave removes the queue, as the lock's last holder removes the lock file.
void LeaveQueue() {
  if (queueFile < 0) return;
  if (flock(queueFile, LOCK_EX | LOCK_NB) == 0)
    RemoveSharedFile(SharedFilePath(kQueueSuffix), queueFile);
  close(queueFile);
  queueFile = -1;
}

}  // namespace

PortLockAttempt TryLockPort() {
  if (heldFile >= 0) return {PortLockAttempt::kTaken, {}, true, {}};
  const std::string path = SharedFilePath(kLockSuffix);
  std::optional<PortLockAttempt> attempt;
  for (int i = 0; i < kAttempts && !attempt; ++i) attempt = TryLockFile(path);
  if (!attempt) attempt = PortLockAttempt{PortLockAttempt::kHeld, {}, true, {}};
  if (attempt->outcome == PortLockAttempt::kHeld)
    JoinQueue();
  else
    LeaveQueue();
  return *attempt;
}

void UnlockPort() {
  LeaveQueue();
  if (heldFile < 0) return;
  RemoveSharedFile(heldPath, heldFile);
  close(heldFile);  // gives the lock back
  heldFile = -1;
}

bool OthersWaitForPort() {
  const std::string path = SharedFilePath(kQueueSuffix);
  const SharedFileOpening opening = OpenSharedFile(path, false);
  if (opening.file < 0) return false;
  const bool waiting = flock(opening.file, LOCK_EX | LOCK_NB) != 0;
  if (!waiting) RemoveSharedFile(path, opening.file);
  close(opening.file);
  return waiting;
}
