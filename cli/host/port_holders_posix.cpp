// The holders of the port on Linux: the sockets of /proc/net/udp and udp6 (this network
// namespace's) at the port, and the processes whose descriptors in /proc/PID/fd are those
// sockets. One pass: the sockets' inodes are collected first, then each process's descriptors are
// read once, within a time limit, so that thousands of sockets or processes cost no more than
// that. The descriptors of another user's processes are closed to us unless we are root: such a
// socket is named by its owner's user.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "cli/host/port_holders.h"
#include "cli/host/process_names_posix.h"
#include "net/protocol.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLookLimit = std::chrono::milliseconds(500);

using PortSockets = std::unordered_map<uint64_t, uint32_t>;  // inode -> owner's user id

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

PortSockets SocketsAtPort() {
  PortSockets sockets;
  for (const char* table : {"/proc/net/udp", "/proc/net/udp6"})
    for (const UdpSocketEntry& entry : UdpSocketsAtPort(FileText(table), kAdapterPort))
      sockets[entry.inode] = entry.uid;
  return sockets;
}

// The inode of the socket that a descriptor's link names, or 0 for anything else.
uint64_t SocketInode(const std::string& descriptor) {
  char target[64];
  const ssize_t length = readlink(descriptor.c_str(), target, sizeof target - 1);
  if (length <= 0) return 0;
  target[length] = 0;
  constexpr char kPrefix[] = "socket:[";
  if (std::strncmp(target, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  return std::strtoull(target + sizeof kPrefix - 1, nullptr, 10);
}

enum class DescriptorLook { kRead, kClosed, kOutOfTime };

// Tells `found` of each of the process's descriptors that is one of the sockets.
DescriptorLook ForEachPortSocket(long pid, const PortSockets& sockets, Clock::time_point deadline,
                                 const std::function<void(uint64_t inode)>& found) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  DIR* directory = opendir(fds.c_str());
  if (!directory) return DescriptorLook::kClosed;
  DescriptorLook look = DescriptorLook::kRead;
  while (const dirent* entry = readdir(directory)) {
    if (Clock::now() > deadline) {
      look = DescriptorLook::kOutOfTime;
      break;
    }
    if (entry->d_name[0] == '.') continue;
    const uint64_t inode = SocketInode(fds + entry->d_name);
    if (inode && sockets.count(inode)) found(inode);
  }
  closedir(directory);
  return look;
}

// The processes that hold the sockets, named (this one first, unnamed), until the deadline; the
// sockets seen are taken out of `sockets`.
std::vector<std::string> HoldingProcesses(PortSockets& sockets, Clock::time_point deadline) {
  std::vector<std::string> names;
  std::vector<long> pids = {long(getpid())};
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid > 0 && *end == 0 && pid != pids.front()) pids.push_back(pid);
    }
    closedir(proc);
  }
  PortSockets seen;
  for (const long pid : pids) {
    if (Clock::now() > deadline) break;
    bool holds = false;
    ForEachPortSocket(pid, sockets, deadline, [&](uint64_t inode) {
      holds = true;
      seen.insert(*sockets.find(inode));
    });
    if (holds && pid != pids.front()) names.push_back(ProcessText(pid));
  }
  for (const auto& socket : seen) sockets.erase(socket.first);
  return names;
}

}  // namespace

std::string OtherPortHolders() {
  PortSockets sockets = SocketsAtPort();
  if (sockets.empty()) return {};
  std::vector<std::string> names = HoldingProcesses(sockets, Clock::now() + kLookLimit);
  std::set<uint32_t> users;  // the sockets whose process is not seen, by their owner
  for (const auto& socket : sockets) users.insert(socket.second);
  for (const uint32_t uid : users) names.push_back("a program of user " + UserText(uid));
  return PortHolderList(names);
}

bool ProcessHoldsPort(long pid) {
  const PortSockets sockets = SocketsAtPort();
  if (sockets.empty()) return false;
  bool holds = false;
  switch (
      ForEachPortSocket(pid, sockets, Clock::now() + kLookLimit, [&](uint64_t) { holds = true; })) {
    case DescriptorLook::kRead: return holds;
    case DescriptorLook::kOutOfTime: return true;
    case DescriptorLook::kClosed: break;
  }
  const std::optional<uint32_t> uid = ProcessUser(pid);
  // Hidden from this run (/proc mounted with hidepid) it may hold the port; ended, it does not.
  if (!uid) return kill(pid_t(pid), 0) == 0 || errno == EPERM;
  for (const auto& socket : sockets)
    if (socket.second == *uid) return true;
  return false;
}
