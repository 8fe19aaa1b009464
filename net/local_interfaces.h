#pragma once
// The machine's IPv4 interfaces with their names and netmasks: one walk of the platform's list
// (local_interfaces_posix.cpp, local_interfaces_win32.cpp), from which the host-address lookup
// and every search of dunmere-cli take what they need.

#include <string>
#include <vector>

#include "net/host_address.h"

struct LocalInterface {
  std::string name;
  AddressOctets address{};
  AddressOctets netmask{};
};

// Every IPv4 address of every up, non-loopback interface, one entry per address, in the
// platform's order.
std::vector<LocalInterface> LocalInterfaces();

// Their addresses, in the same order.
std::vector<AddressOctets> AddressesOf(const std::vector<LocalInterface>& interfaces);
