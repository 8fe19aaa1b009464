/*
 * Names a running process for messages from what /proc holds about it: ProcessText takes the
 * command from the process's comm file and its effective user from the Uid line of its status
 * file. ProcessUser supplies that user id, and UserText turns it into a name. Any file that cannot
 * be read simply drops its part of the text, so a process that has ended still gets a description.
 */
#include "cli/host/process_names_posix.h"

#include <pwd.h>

#include <fstream>
#include <sstream>

namespace {

// The first line of a /proc file, at most `bytes` long: a process names itself as it likes.
std::string FirstLine(const std::string& path, size_t bytes) {
  // A file that cannot be opened, for a process that has ended, leaves the line empty.
  std::ifstream file(path);
  std::string line;
  // getline drops the newline that ends the file's text.
  std::getline(file, line);
  return line.substr(0, bytes);
}

}  // namespace

std::optional<uint32_t> ProcessUser(long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The Uid line lists real, effective, saved and filesystem ids, in that order.
    if (line.compare(0, 4, "Uid:") != 0) continue;
    std::istringstream ids(line.substr(4));
    uint32_t real = 0, effective = 0;
    if (ids >> real >> effective) return effective;
  }
  // Reached when the status file is gone or has no readable Uid line.
  return std::nullopt;
}

std::string UserText(uint32_t uid) {
  // With no entry in the user database, the number itself is used: uid 1000 with no entry gives
  // "1000".
  const passwd* user = getpwuid(uid_t(uid));
  return user ? std::string(user->pw_name) : std::to_string(uid);
}

std::string ProcessText(long pid) {
  if (pid <= 0) return "a process out of this run's sight";
  std::string command = FirstLine("/proc/" + std::to_string(pid) + "/comm", 16);
  // An empty comm file, or one that is missing, still gives a readable text.
  if (command.empty()) command = "a process";
  std::string text = command + " (pid " + std::to_string(pid);
  if (const std::optional<uint32_t> uid = ProcessUser(pid)) text += ", user " + UserText(*uid);
  return text + ")";
}
