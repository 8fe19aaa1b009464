#pragma once
// The host's own IPv4 address: the resolver's first answer for the host's name, or, when that is
// loopback or nothing, the first interface address that can stand for the host. The two lookups
// are platform calls (host_address_posix.cpp, host_address_win32.cpp) that tests replace; the
// process id comes from the same files.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

using AddressOctets = std::array<uint8_t, 4>;  // first octet first

// Neither 0.0.0.0 (an interface without an address) nor loopback.
bool CanStandForHost(const AddressOctets& address);

// The first candidate that can stand for the host.
std::optional<AddressOctets> FirstHostAddress(const std::vector<AddressOctets>& candidates);

struct HostAddressLookups {
  // The resolver's first address for the host's own name; none when it gives nothing.
  std::function<std::vector<AddressOctets>()> resolveHostName;
  // The addresses of the interfaces that are up, in the platform's order. Asked only when the
  // resolver's answer is of no use.
  std::function<std::vector<AddressOctets>()> interfaceAddresses;
};

// gethostbyname(gethostname()): its first address, or none.
std::vector<AddressOctets> ResolveHostName();

HostAddressLookups PlatformHostAddressLookups();

// Installs lookups for FindHostAddress; returns the ones they replace.
HostAddressLookups SetHostAddressLookups(HostAddressLookups lookups);

// The host's first IPv4 address, first octet first, by the installed lookups; 0.0.0.0 when
// neither gives one that can stand for the host.
void FindHostAddress(uint8_t octets[4]);

// This process's id, which MakeClientTagFor mixes into the tag's seed so that two instances
// started within one second differ.
uint32_t CurrentProcessId();
