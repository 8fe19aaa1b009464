#pragma once
// The host's IPv4 interfaces with their netmasks, and the local address that the system's routing
// picks for a destination: what the broadcast and sweep searches and `doctor` start from.

#include <optional>
#include <string>
#include <vector>

#include "net/host_address.h"

struct LocalInterface {
  std::string name;
  AddressOctets address{};
  AddressOctets netmask{};
};

// The up, non-loopback interfaces with an IPv4 address, one entry per address, in the
// platform's order (local_interfaces_posix.cpp, local_interfaces_win32.cpp).
std::vector<LocalInterface> LocalInterfaces();

// The source address of a datagram to the destination as the routing table chooses it (a UDP
// socket connected there, which sends nothing); nothing when no route leads there.
std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination);
