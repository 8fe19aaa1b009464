#pragma once
// The programs besides this one that hold UDP port 13579, as the system tells them: the window,
// another user's program, anything outside the runs' lock (port_holders_posix.cpp from /proc,
// port_holders_win32.cpp from the system's table of UDP endpoints where the release has one).

#include <cstdint>
#include <string>
#include <vector>

// The holders other than this process, such as "dunmere.exe (pid 42), python3 (pid 7, user
// nobody)", as the system names them (local bytes, not yet escaped for output), at most
// kNamedPortHolders of them and then how many more; empty when there are none or the system
// does not tell.
std::string OtherPortHolders();

// Whether the process has a socket at the port (Linux). Where its descriptors are closed to this
// run (another user's, and this run is not root), a socket at the port of the process's user
// counts as its; so does any socket once the look runs out of time, and a process hidden from
// this run.
bool ProcessHoldsPort(long pid);

// A user who binds thousands of sockets at the port must not make a refused bind's line long.
constexpr size_t kNamedPortHolders = 2;

// "A", "A, B", "A, B and 3 more": the first kNamedPortHolders names and the count of the rest.
std::string PortHolderList(const std::vector<std::string>& names);

// One socket of /proc/net/udp: its inode and its owner's user id.
struct UdpSocketEntry {
  uint64_t inode = 0;
  uint32_t uid = 0;

  bool operator==(const UdpSocketEntry& other) const {
    return inode == other.inode && uid == other.uid;
  }
};

// The sockets of a /proc/net/udp listing bound to a local port (any local address); lines that do
// not read as sockets are skipped.
std::vector<UdpSocketEntry> UdpSocketsAtPort(const std::string& listing, uint16_t port);
