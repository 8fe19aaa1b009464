#pragma once
// The host's own IPv4 address: the resolver's first answer for the host's name, or, when that is
// loopback or nothing, the first interface address that can stand for the host. Both lookups
// can be replaced by tests.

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

// The two lookups; an empty one is the platform's.
struct HostAddressLookups {
  // The resolver's first address for the host's own name; none when it gives nothing. The
  // platform's is ResolveHostName.
  std::function<std::vector<AddressOctets>()> resolveHostName;
  // The addresses of the interfaces that are up, in the platform's order. Asked only when the
  // resolver's answer is of no use. The platform's takes them from LocalInterfaces.
  std::function<std::vector<AddressOctets>()> interfaceAddresses;
};

// gethostbyname(gethostname()): its first address, or none.
std::vector<AddressOctets> ResolveHostName();

// The IPv4 addresses that gethostbyname gives for a name (on Windows, with the socket layer
// started); none when it gives none.
std::vector<AddressOctets> ResolveName(const char* name);

// Installs lookups for FindHostAddress (an empty one restores the platform's) and returns the
// ones they replace.
HostAddressLookups SetHostAddressLookups(HostAddressLookups lookups);

// The host's first IPv4 address, first octet first, by the installed lookups; 0.0.0.0 when
// neither gives one that can stand for the host.
void FindHostAddress(uint8_t octets[4]);
