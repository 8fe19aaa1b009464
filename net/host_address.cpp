#include "net/host_address.h"

#include <cstring>
#include <utility>

#include "net/local_interfaces.h"

namespace {

HostAddressLookups& InstalledLookups() {
  // A function-local static, made on first use and shared by every later call.
  static HostAddressLookups lookups;
  return lookups;
}

std::vector<AddressOctets> ResolvedAddresses() {
  const HostAddressLookups& lookups = InstalledLookups();
  return lookups.resolveHostName ? lookups.resolveHostName() : ResolveHostName();
}

std::vector<AddressOctets> InterfaceAddresses() {
  const HostAddressLookups& lookups = InstalledLookups();
  return lookups.interfaceAddresses ? lookups.interfaceAddresses() : AddressesOf(LocalInterfaces());
}

}  // namespace

bool CanStandForHost(const AddressOctets& address) {
  // Any address whose first octet is 127 counts as loopback, not only 127.0.0.1.
  return address != AddressOctets{} && address[0] != 127;
}

std::optional<AddressOctets> FirstHostAddress(const std::vector<AddressOctets>& candidates) {
  for (const AddressOctets& candidate : candidates) {
    if (CanStandForHost(candidate)) return candidate;
  }
  return std::nullopt;
}

HostAddressLookups SetHostAddressLookups(HostAddressLookups lookups) {
  // The lookups that were installed come back to the caller, so a test can restore them.
  return std::exchange(InstalledLookups(), std::move(lookups));
}

void FindHostAddress(uint8_t octets[4]) {
  std::optional<AddressOctets> chosen = FirstHostAddress(ResolvedAddresses());
  // The interfaces are asked only when the resolver gave nothing that can stand for the host.
  if (!chosen) chosen = FirstHostAddress(InterfaceAddresses());
  // Nothing usable: 0.0.0.0, so the receive socket binds every interface.
  const AddressOctets address = chosen.value_or(AddressOctets{});
  std::memcpy(octets, address.data(), 4);
}
