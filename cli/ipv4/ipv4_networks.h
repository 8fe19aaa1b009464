#pragma once
// IPv4 networks for the broadcast and sweep searches: a network given as A.B.C.D/N or by an
// interface's address and netmask, its directed broadcast address and its host addresses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/host_address.h"
#include "net/local_interfaces.h"

struct Ipv4Network {
  AddressOctets network{};  // host bits zero
  int prefix = 32;          // 0 to 32
};

// The widest network that --sweep takes: a /16 has 65,534 host addresses.
constexpr int kWidestSweepPrefix = 16;

// "A.B.C.D/N", N from 0 to 32; host bits given are cleared. Nothing for any other text.
std::optional<Ipv4Network> ParseNetwork(const std::string& text);

// The network that an interface address lies in, by the leading ones of its netmask.
Ipv4Network NetworkOf(const AddressOctets& address, const AddressOctets& netmask);

// The netmask of the network's prefix.
AddressOctets MaskOf(const Ipv4Network& network);

// True when the address lies in the network.
bool NetworkHolds(const Ipv4Network& network, const AddressOctets& address);

// The network's last address: the directed broadcast address of its subnet.
AddressOctets BroadcastAddress(const Ipv4Network& network);

// The addresses a host can have in the network: all but the first and the last, except in a
// /31 (both) and a /32 (its one address). In ascending order.
std::vector<AddressOctets> HostAddresses(const Ipv4Network& network);

// The addresses a sweep of the network sends to: its host addresses but this host's own, and
// but the network and directed broadcast addresses of this host's subnets, which a network that
// holds such a subnet counts among its host addresses (a request to a subnet's broadcast address
// would go to every host on it).
std::vector<AddressOctets> SweepTargets(const Ipv4Network& network,
                                        const std::vector<LocalInterface>& locals);

// The range of addresses that are no unicast host's, as "224.0.0.0/4 (multicast)", when the
// network overlaps one: 0.0.0.0/8, 127.0.0.0/8 (loopback), 224.0.0.0/4 (multicast) or
// 240.0.0.0/4 (reserved). No sweep sends there, and no adapter is given such an address.
std::optional<std::string> NonUnicastRange(const Ipv4Network& network);

// "A.B.C.D/N".
std::string NetworkText(const Ipv4Network& network);

// "A.B.C.D".
std::string AddressString(const AddressOctets& address);
