/*
 * Asks the kernel's routing which local IPv4 address a datagram to the destination would leave
 * from. It connects a UDP socket there, which sends nothing, and reads the name the kernel bound
 * it to.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "cli/host/route_source.h"
#include "net/protocol.h"

std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination) {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) return std::nullopt;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kAdapterPort);
  std::memcpy(&to.sin_addr, destination.data(), 4);
  sockaddr_in source{};
  socklen_t length = sizeof source;
  // Connecting a UDP socket only fixes its peer; the kernel binds it to the route's source
  // address, which getsockname then reports.
  const bool routed = connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                      getsockname(probe, reinterpret_cast<sockaddr*>(&source), &length) == 0;
  // The socket is closed on every path before the outcome is checked, so no descriptor outlives
  // the call.
  close(probe);
  if (!routed) return std::nullopt;
  AddressOctets octets;
  std::memcpy(octets.data(), &source.sin_addr, 4);
  return octets;
}
