#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/host/password_file.h"

std::optional<std::string> ReadRegularFileStart(const std::string& path, size_t limit,
                                                FileStart& start) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return std::string(std::strerror(errno));
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return std::string("it is no regular file");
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
