/*
 * Asks Winsock's routing for the local IPv4 address a datagram to the destination would leave
 * from. It connects a UDP socket there without sending and reads its bound name. The socket layer
 * is started and ended around the whole lookup.
 */
#include <winsock.h>

#include <cstring>

#include "cli/host/route_source.h"
#include "net/protocol.h"
#include "net/socket_layer.h"

std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination) {
  // Counted by the system: this start and its end leave an open endpoint as it was.
  if (StartSocketLayer() != 0) return std::nullopt;
  // Stays empty for every failure: no socket, no route, or an address that CanStandForHost
  // rejects.
  std::optional<AddressOctets> chosen;
  const SOCKET probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe != INVALID_SOCKET) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(kAdapterPort);
    std::memcpy(&to.sin_addr, destination.data(), 4);
    sockaddr_in source;
    std::memset(&source, 0, sizeof source);
    int length = sizeof source;
    if (connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&source), &length) == 0) {
      AddressOctets octets;
      std::memcpy(octets.data(), &source.sin_addr, 4);
      if (CanStandForHost(octets)) chosen = octets;
    }
    // Closed whether or not the lookup succeeded.
    closesocket(probe);
  }
  // Pairs the successful start above on every path that follows it, including when no socket could
  // be made.
  EndSocketLayer();
  return chosen;
}
