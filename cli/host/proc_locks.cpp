#include "cli/host/proc_locks.h"

#include <cstdio>
#include <sstream>

std::optional<long> LockOwnerIn(const std::string& listing, unsigned major, unsigned minor,
                                uint64_t inode) {
  // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF": number, kind, mode, access, pid,
  // device (major:minor in hex) and inode; a waiting request's line has "->" after the number.
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    long pid = 0;
    if (!(fields >> number >> kind) || number.empty() || number.back() != ':' || kind == "->")
      continue;
    if (!(fields >> mode >> access >> pid >> where)) continue;
    unsigned lineMajor = 0, lineMinor = 0;
    unsigned long long lineInode = 0;
    char end = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu%c", &lineMajor, &lineMinor, &lineInode, &end) != 3)
      continue;
    if (lineMajor == major && lineMinor == minor && lineInode == inode) return pid < 0 ? 0 : pid;
  }
  return std::nullopt;
}
