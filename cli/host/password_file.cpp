#include "cli/host/password_file.h"

#include "net/protocol.h"

std::optional<std::string> ReadPasswordFile(const std::string& path, std::string& password,
                                            std::string& warning) {
  // A password and its line end; one byte more tells a longer first line.
  const size_t limit = size_t(kCredentialChars) + 3;
  FileStart start;
  if (const auto failure = ReadRegularFileStart(path, limit, start))
    return "cannot read the password file '" + path + "': " + *failure;
  const size_t lineEnd = start.bytes.find('\n');
  if (lineEnd == std::string::npos && start.bytes.size() == limit)
    return "the first line of '" + path + "' is longer than a password (" +
           std::to_string(kCredentialChars) + " characters)";
  password = start.bytes.substr(0, lineEnd);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  // A login carries the password as a zero-terminated text: it would end at the byte.
  if (password.find('\0') != std::string::npos)
    return "the password in '" + path + "' holds a zero byte";
  warning.clear();
  if (start.othersCanRead)
    warning = "other users of this machine can read the password file '" + path +
              "' (chmod 600 keeps it to its owner)";
  return std::nullopt;
}
