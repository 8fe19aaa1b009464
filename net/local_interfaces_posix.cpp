/*
 * Walks getifaddrs once and keeps each IPv4 entry whose interface is up and is not loopback. Its
 * address and netmask are copied as four octets.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

#include "net/local_interfaces.h"

namespace {

AddressOctets OctetsOf(const sockaddr* address) {
  AddressOctets octets{};
  // A null netmask gives 0.0.0.0.
  if (address)
    std::memcpy(octets.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
  return octets;
}

}  // namespace

std::vector<LocalInterface> LocalInterfaces() {
  ifaddrs* interfaces = nullptr;
  // A failed walk gives an empty list, the same as a machine with no usable interface.
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<LocalInterface> found;
  for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    found.push_back({entry->ifa_name, OctetsOf(entry->ifa_addr), OctetsOf(entry->ifa_netmask)});
  }
  // Each name was already copied into a std::string, so the system's list can be freed here.
  freeifaddrs(interfaces);
  return found;
}
