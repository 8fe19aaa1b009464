#pragma once
// The UDP endpoint: socket layer start and end, and the two sockets that every exchange uses
// (through SocketLink, declared in link.h).

#include <cstdint>
#include <optional>
#include <string>

#include "net/host_address.h"

// The receive buffer that a search reading every reply asks for: 250 adapters' answers to one
// request fit in it many times over.
constexpr int kListeningReceiveBufferBytes = 4 << 20;

// Where the endpoint listens and where requests go. The defaults are the window's: the host's
// first address, and the group.
struct EndpointConfig {
  // A local address in place of the host's first one: g_link.clientTag's bytes 6 to 9, the group
  // membership of the receive socket, and the send socket's source and multicast interface.
  std::optional<AddressOctets> bindAddress;
  // One address that every request goes to instead of the group, for links that drop multicast;
  // it may be a broadcast address (the send socket is then allowed to broadcast).
  std::optional<AddressOctets> targetAddress;
  // The receive buffer to ask for, in bytes; 0 keeps the system's default (the window's). A
  // search that reads every reply of hundreds of adapters asks for a large one, so that the burst
  // that answers each request is not dropped while the process waits for a core.
  int receiveBufferBytes = 0;
};

// The set-up steps of NetworkStartup, in their order; kNone when every step succeeded.
enum class EndpointStep {
  kNone,
  kStartSocketLayer,
  kOpenSendSocket,
  kAllowBroadcast,
  kBindSendSocket,
  kSetMulticastInterface,
  kOpenReceiveSocket,
  kSharePort,
  kBindPort,
  kJoinGroup,
  kReceiveLoopbackOff,
  kSendLoopbackOff,
};

// The first set-up step that failed, the socket layer's code for the failure, and the text for
// a person (such as "bind to port 13579 failed: Address already in use").
struct EndpointFailure {
  EndpointStep step = EndpointStep::kNone;
  int systemCode = 0;
  std::string text;

  bool Failed() const { return step != EndpointStep::kNone; }
};

// Starts the socket layer, makes g_link.localAddressText and g_link.clientTag, opens and
// configures both sockets. Returns false, having done nothing more, when the socket layer cannot
// start: the window's start-up then ends the process with status 1, dunmere-cli with its own.
[[nodiscard]] bool NetworkStartup(const EndpointConfig& config = EndpointConfig());

// What the last NetworkStartup left: its first failed step, or none. NetworkStartup carries on
// past a failed socket step all the same, and the window never asks: its exchanges then hear
// nothing. dunmere-cli reports it instead.
const EndpointFailure& EndpointSetupFailure();

// The first request since NetworkStartup that the system refused to send, with its text (such
// as "sending to 10.77.0.255:13579 failed: Permission denied"), and how many it refused; empty
// and 0 when every one left. The exchanges never ask; dunmere-cli reports them.
const std::string& EndpointSendFailure();
int EndpointFailedSends();

// The receive buffer that the system granted the last NetworkStartup, in bytes as the system
// tells it (Linux counts its own bookkeeping in, twice what was granted for data).
int EndpointReceiveBufferBytes();

// A socket of the caller's, bound to a local address as the send socket is, whose datagrams go
// to the adapters' port and whose refused sends count with the endpoint's (dunmere-cli's sweep).
// Opened with the endpoint open; closed when destroyed, which must come before NetworkShutdown.
class SendingSocket {
 public:
  explicit SendingSocket(const AddressOctets& source);
  ~SendingSocket();
  SendingSocket(const SendingSocket&) = delete;
  SendingSocket& operator=(const SendingSocket&) = delete;

  void SendTo(const AddressOctets& to, const uint8_t* bytes, int count);

 private:
  uintptr_t handle_;  // the socket layer's handle, widened (socket_layer.h)
};

// Closes the send socket, then the receive socket, then ends the socket layer.
void NetworkShutdown();
