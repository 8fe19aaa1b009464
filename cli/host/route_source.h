#pragma once
// The local address that the system's routing picks for a destination: where dunmere-cli's sweep
// of a given network and `doctor`'s report of the group's route start from
// (route_source_posix.cpp, route_source_win32.cpp).

#include <optional>

#include "net/host_address.h"

// The source address of a datagram to the destination as the routing table chooses it (a UDP
// socket connected there, which sends nothing); nothing when no route leads there.
std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination);
