// The holders of the port on Linux: the sockets of /proc/net/udp (this network namespace's) at
// the port, and the processes whose descriptors in /proc/PID/fd are those sockets. The
// descriptors of another user's processes are closed to us unless we are root: such a socket is
// named by its owner's user.
#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/host/port_holders.h"
#include "net/protocol.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<long> ProcessIds() {
  std::vector<long> pids;
  DIR* proc = opendir("/proc");
  if (!proc) return pids;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid > 0 && *end == 0) pids.push_back(pid);
  }
  closedir(proc);
  return pids;
}

// Whether one of the process's descriptors is the socket with the inode.
bool HoldsSocket(long pid, const std::string& socketLink) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  DIR* directory = opendir(fds.c_str());
  if (!directory) return false;
  bool holds = false;
  char target[64];
  while (const dirent* entry = readdir(directory)) {
    const ssize_t length = readlink((fds + entry->d_name).c_str(), target, sizeof target);
    if (length > 0 && socketLink.compare(0, std::string::npos, target, size_t(length)) == 0) {
      holds = true;
      break;
    }
  }
  closedir(directory);
  return holds;
}

std::string UserText(uint32_t uid) {
  const passwd* user = getpwuid(uid_t(uid));
  return "a program of user " + std::to_string(uid) +
         (user ? " (" + std::string(user->pw_name) + ")" : "");
}

}  // namespace

std::string OtherPortHolders() {
  const std::vector<UdpSocketEntry> sockets =
      UdpSocketsAtPort(FileText("/proc/net/udp"), kAdapterPort);
  if (sockets.empty()) return {};
  const std::vector<long> pids = ProcessIds();
  const long self = long(getpid());
  std::set<std::string> named;  // a process or user with several sockets is named once
  std::string holders;
  auto add = [&](const std::string& holder) {
    if (named.insert(holder).second) holders += (holders.empty() ? "" : ", ") + holder;
  };
  for (const UdpSocketEntry& socket : sockets) {
    const std::string link = "socket:[" + std::to_string(socket.inode) + "]";
    bool found = false;
    for (const long pid : pids) {
      if (!HoldsSocket(pid, link)) continue;
      found = true;
      if (pid == self) continue;
      std::string command = FileText("/proc/" + std::to_string(pid) + "/comm");
      if (!command.empty() && command.back() == '\n') command.pop_back();
      add(command + " (pid " + std::to_string(pid) + ")");
    }
    if (!found) add(UserText(socket.uid));
  }
  return holders;
}
