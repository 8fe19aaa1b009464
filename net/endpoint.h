#pragma once
// The UDP endpoint: socket layer start and end, and the two sockets that every exchange uses
// (through SocketLink, declared in link.h).

#include <optional>
#include <string>

#include "net/host_address.h"

// Where the endpoint listens and where requests go. The defaults are the window's: the host's
// first address, and the group.
struct EndpointConfig {
  // A local address in place of the host's first one: g_link.clientTag's bytes 6 to 9, the group
  // membership of the receive socket, and the send socket's source and multicast interface.
  std::optional<AddressOctets> bindAddress;
  // One address that every request goes to instead of the group, for links that drop multicast;
  // it may be a broadcast address (the send socket is then allowed to broadcast).
  std::optional<AddressOctets> targetAddress;
};

// Starts the socket layer, makes g_link.localAddressText and g_link.clientTag, opens and
// configures both sockets. Returns false, having done nothing more, when the socket layer cannot
// start: the window's start-up then ends the process with status 1, dunmere-cli with its own.
[[nodiscard]] bool NetworkStartup(const EndpointConfig& config = EndpointConfig());

// The first set-up step of the last NetworkStartup that failed, with the socket layer's error
// text (such as "bind to port 13579 failed: Address already in use"); empty when every step
// succeeded. NetworkStartup carries on past a failed socket step all the same, and the window
// never asks: its exchanges then hear nothing. dunmere-cli reports it instead.
const std::string& EndpointSetupFailure();

// The first request since NetworkStartup that the system refused to send, with its text (such
// as "sending to 10.77.0.255:13579 failed: Permission denied"), and how many it refused; empty
// and 0 when every one left. The exchanges never ask; dunmere-cli reports them.
const std::string& EndpointSendFailure();
int EndpointFailedSends();

// One datagram to an address at the adapters' port, for dunmere-cli's sweep: from a socket bound
// as the send socket is, replaced every hundred datagrams; a refusal is kept as above.
void SendToAddress(const AddressOctets& to, const uint8_t* bytes, int count);

// Closes the send socket, then the receive socket, then ends the socket layer.
void NetworkShutdown();
