#include "net/host_address.h"

#include <cstring>
#include <utility>

namespace {

HostAddressLookups& InstalledLookups() {
  static HostAddressLookups lookups = PlatformHostAddressLookups();
  return lookups;
}

}  // namespace

bool CanStandForHost(const AddressOctets& address) {
  return address != AddressOctets{} && address[0] != 127;
}

std::optional<AddressOctets> FirstHostAddress(const std::vector<AddressOctets>& candidates) {
  for (const AddressOctets& candidate : candidates) {
    if (CanStandForHost(candidate)) return candidate;
  }
  return std::nullopt;
}

HostAddressLookups SetHostAddressLookups(HostAddressLookups lookups) {
  return std::exchange(InstalledLookups(), std::move(lookups));
}

void FindHostAddress(uint8_t octets[4]) {
  const HostAddressLookups& lookups = InstalledLookups();
  std::optional<AddressOctets> chosen = FirstHostAddress(lookups.resolveHostName());
  if (!chosen) chosen = FirstHostAddress(lookups.interfaceAddresses());
  // Nothing usable: 0.0.0.0, so the receive socket binds every interface.
  const AddressOctets address = chosen.value_or(AddressOctets{});
  std::memcpy(octets, address.data(), 4);
}
