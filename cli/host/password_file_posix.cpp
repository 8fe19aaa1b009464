// On Linux. A password file is opened as itself: a symbolic link at its name is not followed (in
// a folder that others may write, such as /tmp, anyone can plant one that points at a file only
// root reads), a file of another user is not taken, and neither is a kernel file of /proc or /sys,
// which passes for a regular file.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/host/password_file.h"

namespace {

// Why a file that opened is not read; nothing when it may be.
std::optional<std::string> RefusalOf(int file, struct stat& status) {
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
    return std::string("it is no regular file");
  struct statfs system;
  if (fstatfs(file, &system) != 0) return std::string(std::strerror(errno));
  if (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC)
    return std::string("it is a file of the kernel (/proc or /sys), no password");
  if (status.st_uid != geteuid() && status.st_uid != 0)
    return "it belongs to another user (user ID " + std::to_string(status.st_uid) +
           "), who could change it or plant it: only your own files and root's are read";
  return std::nullopt;
}

// open's failure in words; a symbolic link at the name is named as such.
std::string OpenFailure(const std::string& path, int error) {
  struct stat status;
  if (error == ELOOP && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    return "it is a symbolic link, which is not followed: give the file it points to";
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> ReadRegularFileStart(const std::string& path, size_t limit,
                                                FileStart& start) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int file =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (file < 0) return OpenFailure(path, errno);
  struct stat status;
  if (auto refusal = RefusalOf(file, status)) {
    close(file);
    return refusal;
  }
  start.othersCanRead = (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
  start.bytes.assign(limit, '\0');
  size_t count = 0;
  while (count < limit) {
    const ssize_t got = read(file, &start.bytes[count], limit - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string failure = std::strerror(errno);
      close(file);
      return failure;
    }
    if (got == 0) break;
    count += size_t(got);
  }
  close(file);
  start.bytes.resize(count);
  return std::nullopt;
}
