/*
 * Lists the host's up, non-loopback IPv4 interface addresses with getifaddrs, and finds a route's
 * source address by connecting a UDP socket, which sends nothing. OctetsOf copies the four address
 * bytes out of a sockaddr for both functions. Every address is copied out before the system's list
 * is freed.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "cli/local_interfaces.h"
#include "net/protocol.h"

namespace {

AddressOctets OctetsOf(const sockaddr* address) {
  // A null sockaddr, such as a missing netmask, gives 0.0.0.0.
  AddressOctets octets{};
  if (address)
    std::memcpy(octets.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
  return octets;
}

}  // namespace

std::vector<LocalInterface> LocalInterfaces() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<LocalInterface> found;
  for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // getifaddrs can list entries with no address, and also lists IPv6 and link-layer ones; all of
    // these are skipped.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    // An interface with several IPv4 addresses yields one entry for each, all under the same name.
    found.push_back({entry->ifa_name, OctetsOf(entry->ifa_addr), OctetsOf(entry->ifa_netmask)});
  }
  // Safe to free here, because every field has already been copied into found.
  freeifaddrs(interfaces);
  return found;
}

std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination) {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) return std::nullopt;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kAdapterPort);
  std::memcpy(&to.sin_addr, destination.data(), 4);
  sockaddr_in source{};
  socklen_t length = sizeof source;
  const bool routed = connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                      getsockname(probe, reinterpret_cast<sockaddr*>(&source), &length) == 0;
  close(probe);
  if (!routed) return std::nullopt;
  // getsockname filled an IPv4 sockaddr_in, which is the form OctetsOf reads.
  return OctetsOf(reinterpret_cast<const sockaddr*>(&source));
}
