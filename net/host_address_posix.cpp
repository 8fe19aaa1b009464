/*
 * The POSIX side of the host-address lookups. The platform pair is the resolver plus getifaddrs,
 * and the process id comes from getpid. InterfaceAddresses keeps the IPv4 addresses of interfaces
 * that are up and not loopback, in the order getifaddrs lists them.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>

#include "net/host_address.h"

namespace {

std::vector<AddressOctets> InterfaceAddresses() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<AddressOctets> addresses;
  for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // Some entries have no address at all, and entries of other families share the same list.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    AddressOctets address;
    std::memcpy(address.data(), &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
    addresses.push_back(address);
  }
  // The list is freed once the octets are copied out; nothing returned points into it.
  freeifaddrs(interfaces);
  return addresses;
}

}  // namespace

HostAddressLookups PlatformHostAddressLookups() {
  return {ResolveHostName, InterfaceAddresses};
}

uint32_t CurrentProcessId() {
  return uint32_t(getpid());
}
