#pragma once
// The reading of /proc/locks, the kernel's table of file locks, apart from the file it comes
// from so that it is tested on every platform.

#include <cstdint>
#include <optional>
#include <string>

// The pid of the process that holds a granted lock on the file with the device (major, minor)
// and inode: 0 for a process of another PID namespace, nothing when the listing has none.
std::optional<long> LockOwnerIn(const std::string& listing, unsigned major, unsigned minor,
                                uint64_t inode);
