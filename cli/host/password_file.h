#pragma once
// --password-file: the password in the first line of a file, read no further than a password
// can be long, and from a regular file only, so that a device, a FIFO or a huge file can neither
// stall nor exhaust the CLI.

#include <optional>
#include <string>

// The file's first line without its line end (LF or CR LF); or why it is refused. `warning`
// is set when users other than the file's owner may read it (not told on Windows).
std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& password,
                                            std::string& warning);

// The start of a regular file, as the platform reads it.
struct FileStart {
  std::string bytes;           // at most the limit asked for
  bool othersCanRead = false;  // its group or every user may read it
};

// The first `limit` bytes of the regular file at `path` (all of it when shorter), or the reason
// it cannot be read: the system's text, or that it is no regular file. On Linux also refused: a
// symbolic link at `path`, a file of the kernel's /proc or /sys, and a file that belongs to
// neither this user nor root.
std::optional<std::string> ReadRegularFileStart(const std::string& path, size_t limit,
                                                FileStart& start);
