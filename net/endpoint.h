#pragma once
// The UDP endpoint: opened from its settings by whoever runs the exchanges, and owned by that
// caller (the window holds one for its life, dunmere-cli's session one per opening). It is the
// link that the exchanges take, with this instance's tag and local address on it, and it counts
// the requests that the system refused to send.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/address_text.h"
#include "net/host_address.h"
#include "net/link.h"
#include "net/link_values.h"

// The receive buffer that a search reading every reply asks for: 250 adapters' answers to one
// request fit in it many times over.
constexpr int kListeningReceiveBufferBytes = 4 << 20;

// Where the endpoint listens and where requests go. The defaults are the window's: the host's
// first address, and the group.
struct EndpointConfig {
  // A local address in place of the host's first one: the tag's bytes 6 to 9, the group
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

// The set-up steps of an opening, in their order; kNone when every step succeeded.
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

// The requests that the system refused to send: how many, and the first one's text (such as
// "sending to 10.77.0.255:13579 failed: Permission denied"). The exchanges go on as if each had
// left; dunmere-cli reports them.
struct SendRefusals {
  int count = 0;
  std::string first;

  void Note(const std::string& text) {
    if (count++ == 0) first = text;
  }
};

// A link with this instance's identity on it. The socket endpoint is one; tests make their own
// over a scripted link.
class Endpoint : public Link {
 public:
  explicit Endpoint(const ClientTagBytes& clientTag) : clientTag_(clientTag) {
    FormatAddressText(clientTag_.data() + 6, localAddressText_);
  }
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  // This instance's mark on its requests; bytes 6 to 9 are the local address.
  const ClientTagBytes& ClientTag() const { return clientTag_; }
  // The local address of the tag as text.
  const char* LocalAddressText() const { return localAddressText_; }
  SendRefusals& Refusals() { return refusals_; }
  // The receive buffer that the system granted, in bytes as the system tells it (Linux counts
  // its own bookkeeping in, twice what was granted for data); 0 when none was asked for.
  int ReceiveBufferBytes() const { return receiveBufferBytes_; }

 protected:
  int receiveBufferBytes_ = 0;

 private:
  ClientTagBytes clientTag_;
  char localAddressText_[kAddressTextSize];
  SendRefusals refusals_;
};

// What an opening gives: the endpoint, and its first failed step or none. The opening carries
// on past a failed socket step (the window never asks: its exchanges then hear nothing;
// dunmere-cli reports it), so the endpoint is missing only when the socket layer did not start.
struct EndpointOpening {
  std::unique_ptr<Endpoint> endpoint;
  EndpointFailure failure;
};

// Starts the socket layer, makes the tag for the chosen or the host's first address, opens and
// configures both sockets. The endpoint closes the send socket, then the receive socket, then
// ends the socket layer when it is destroyed.
EndpointOpening OpenSocketEndpoint(const EndpointConfig& config);

// A socket of the caller's, bound to a local address as the send socket is, whose datagrams go
// to the adapters' port and whose refused sends count with an endpoint's (dunmere-cli's sweep).
// Opened with that endpoint open, and destroyed before it.
class SendingSocket {
 public:
  SendingSocket(const AddressOctets& source, SendRefusals& refusals);
  ~SendingSocket();
  SendingSocket(const SendingSocket&) = delete;
  SendingSocket& operator=(const SendingSocket&) = delete;

  void SendTo(const AddressOctets& to, const uint8_t* bytes, int count);

 private:
  uintptr_t handle_;  // the socket layer's handle, widened (socket_layer.h)
  SendRefusals& refusals_;
};
