#pragma once
// How this host reaches an adapter's shares, as doctor asks it: the name through the system's
// resolver, and the file-sharing ports by TCP connections that are closed as soon as they are
// made (share_reach_posix.cpp, share_reach_win32.cpp). Nothing is sent but the resolver's
// queries and the connections' handshakes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/host_address.h"

// SMB straight over TCP, and SMB over NetBIOS (the only one of many SMB 1.0-only devices).
constexpr uint16_t kSmbDirectPort = 445;
constexpr uint16_t kSmbOverNetbiosPort = 139;

enum class PortAnswer {
  kAccepts,   // the connection was made
  kRefuses,   // refused, or failed otherwise before the wait was over
  kSilent,    // no answer within the wait
  kNotTried,  // no socket could be made
};

struct PortProbe {
  AddressOctets address;
  uint16_t port;
};

// The IPv4 addresses that the system's resolver gives for a name (hosts file, DNS, and on
// Windows NetBIOS too); none when it gives none. It takes as long as the resolver takes, and
// may run beside another lookup.
std::vector<AddressOctets> ResolveComputerName(const char* name);
// ResolveComputerName for every name at once, under one deadline (LookUpAllWithin).
std::vector<std::optional<std::vector<AddressOctets>>> ResolveComputerNames(
    const std::vector<std::string>& names, int waitMs);

// Tries every probe at once and waits for their answers up to waitMs in all; one answer a
// probe, in their order.
std::vector<PortAnswer> ProbeTcpPorts(const std::vector<PortProbe>& probes, int waitMs);
