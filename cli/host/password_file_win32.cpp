/*
 * Reads up to `limit` bytes from the start of a file on Windows, opened in binary mode so no line
 * end is translated, and refuses any handle that is not a disk file.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "cli/host/password_file.h"

std::optional<std::string> ReadRegularFileStart(const std::string& path, size_t limit,
                                                FileStart& start) {
  const int file = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (file < 0) return std::string(std::strerror(errno));
  // A console, a pipe or a device such as NUL is no disk file.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file))) != FILE_TYPE_DISK) {
    _close(file);
    return std::string("it is no regular file");
  }
  start.bytes.assign(limit, '\0');
  size_t count = 0;
  while (count < limit) {
    const int got = _read(file, &start.bytes[count], unsigned(limit - count));
    if (got < 0) {
      const std::string failure = std::strerror(errno);
      _close(file);
      return failure;
    }
    if (got == 0) break;
    count += size_t(got);
  }
  _close(file);
  // Cuts the zero-filled buffer to what was actually read: a 10-byte file under a limit of 40
  // leaves 10 bytes.
  start.bytes.resize(count);
  return std::nullopt;
}
