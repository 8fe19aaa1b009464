/*
 * Makes and opens the lock files in /tmp that runs share, while guarding against files someone
 * else placed there. SharedFilePath names the file after the adapter port and, where /proc tells
 * it, the network namespace. OpenSharedFile creates or opens the file read-only and rejects
 * anything but a regular file with a single link. NamesFile and RemoveSharedFile compare the path
 * with the open file by device and inode.
 */
#include "cli/host/shared_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/protocol.h"

std::string SharedFilePath(const char* suffix) {
  std::string path = "/tmp/dunmere-cli-" + std::to_string(kAdapterPort);
  struct stat ns;
  // The inode of the namespace's file tells namespaces apart; where it cannot be read, the path
  // has no namespace part.
  if (stat("/proc/self/ns/net", &ns) == 0) path += "-net" + std::to_string(ns.st_ino);
  return path + suffix;
}

SharedFileOpening OpenSharedFile(const std::string& path, bool create) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  // Two steps: where the system protects files in sticky directories, O_CREAT on another user's
  // file is refused even without O_EXCL.
  int file = create ? open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644) : -1;
  // fchmod undoes whatever the umask took from 0644, so every user can open the file.
  if (file >= 0) fchmod(file, 0644);
  // Also reached when O_EXCL failed because the file already exists, possibly made by another
  // user.
  if (file < 0) file = open(path.c_str(), kFlags);
  if (file < 0) return {-1, std::string("cannot be opened: ") + std::strerror(errno)};
  struct stat status;
  // A count of links other than one means the same file has other names elsewhere, so it is
  // refused.
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
    close(file);
    return {-1, "is not a plain file of its own"};
  }
  return {file, {}};
}

bool NamesFile(const std::string& path, int file) {
  struct stat named, opened;
  // lstat judges the path itself rather than any file a symbolic link there points to.
  return lstat(path.c_str(), &named) == 0 && fstat(file, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void RemoveSharedFile(const std::string& path, int file) {
  if (NamesFile(path, file)) unlink(path.c_str());
}
