// The UDP endpoint over the BSD calls that both socket layers share, with the same set-up steps
// in the same order on both; socket_layer.h holds what differs.
#include "net/endpoint.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "net/address_text.h"
#include "net/client_tag.h"
#include "net/real_time.h"
#include "net/socket_layer.h"

namespace {

// One datagram; a refusal is counted and the first one kept, since the exchanges go on as if it
// had left.
void SendDatagram(SocketHandle from, const sockaddr_in& to, const uint8_t* bytes, int count,
                  SendRefusals& refusals) {
  // sendto gives the byte count or a negative value; only a negative value counts as a refusal.
  if (sendto(from, reinterpret_cast<const char*>(bytes), count, 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
    return;
  // The error is read first, before the formatting below can make other calls.
  const std::string error = SocketErrorText(LastSocketError());
  char address[kAddressTextSize];
  // sin_addr is in network order, so its four bytes are already first octet first.
  FormatAddressText(reinterpret_cast<const uint8_t*>(&to.sin_addr), address);
  refusals.Note(std::string("sending to ") + address + ":" + std::to_string(kAdapterPort) +
                " failed: " + error);
}

in_addr AddressOf(const AddressOctets& octets) {
  in_addr address;
  // AddressOctets are first octet first, which is network order, so a plain byte copy fills the
  // address without htonl.
  std::memcpy(&address, octets.data(), 4);
  return address;
}

bool BindToSource(SocketHandle socketHandle, const AddressOctets& local) {
  sockaddr_in source;
  // The zeroed port lets the system pick the source port; only the source address is fixed.
  std::memset(&source, 0, sizeof source);
  source.sin_family = AF_INET;
  source.sin_addr = AddressOf(local);
  return bind(socketHandle, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0;
}

class SocketEndpoint : public Endpoint {
 public:
  // Opens and configures both sockets; the socket layer has started and the tag is made.
  SocketEndpoint(const EndpointConfig& config, const ClientTagBytes& clientTag);
  ~SocketEndpoint() override {
    CloseSocket(sendSocket_);
    CloseSocket(receiveSocket_);
    EndSocketLayer();
  }

  void Send(const uint8_t* bytes, int count) override {
    SendDatagram(sendSocket_, groupAddress_, bytes, count, Refusals());
  }
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override { PauseMilliseconds(milliseconds); }
  int64_t NowMilliseconds() override { return MonotonicMilliseconds(); }
  const EndpointFailure& SetupFailure() const { return setupFailure_; }

 private:
  // Keeps the first step that failed; the set-up goes on either way, as the window expects.
  void NoteStep(bool succeeded, EndpointStep step, const std::string& description);
  void SetMulticastLoopOff(SocketHandle socketHandle, EndpointStep step, const char* description);
  void BindSendSocket(const AddressOctets& local);

  EndpointFailure setupFailure_;
  SocketHandle sendSocket_ = kNoSocket;
  SocketHandle receiveSocket_ = kNoSocket;
  sockaddr_in groupAddress_;  // where requests go: the group unless a target was given
};

void SocketEndpoint::NoteStep(bool succeeded, EndpointStep step, const std::string& description) {
  // Only the first failure is kept. Later steps often fail only because an earlier socket never
  // opened, and they must not hide that cause.
  if (succeeded || setupFailure_.Failed()) return;
  // The code is read here, before any further socket call can replace it.
  const int code = LastSocketError();
  setupFailure_ = {step, code, description + " failed: " + SocketErrorText(code)};
}

void SocketEndpoint::SetMulticastLoopOff(SocketHandle socketHandle, EndpointStep step,
                                         const char* description) {
  // Winsock 1.1 takes a one-byte value; Linux accepts one byte as well.
  const char off = 0;
  NoteStep(setsockopt(socketHandle, IPPROTO_IP, IP_MULTICAST_LOOP, &off, 1) == 0, step,
           description);
}

// Requests leave with the chosen address as their source and, to the group, by its interface.
void SocketEndpoint::BindSendSocket(const AddressOctets& local) {
  // Both steps are noted separately, so a failed bind does not stop the interface from being set.
  NoteStep(BindToSource(sendSocket_, local), EndpointStep::kBindSendSocket,
           "bind of the send socket to the chosen address");
  const in_addr interfaceAddress = AddressOf(local);
  NoteStep(
      setsockopt(sendSocket_, IPPROTO_IP, IP_MULTICAST_IF,
                 reinterpret_cast<const char*>(&interfaceAddress), sizeof interfaceAddress) == 0,
      EndpointStep::kSetMulticastInterface,
      "multicast interface (IP_MULTICAST_IF) of the send socket");
}

SocketEndpoint::SocketEndpoint(const EndpointConfig& config, const ClientTagBytes& clientTag)
    : Endpoint(clientTag) {
  sendSocket_ = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(sendSocket_ != kNoSocket, EndpointStep::kOpenSendSocket, "opening the send socket");
  std::memset(&groupAddress_, 0, sizeof groupAddress_);
  groupAddress_.sin_family = AF_INET;
  groupAddress_.sin_port = htons(kAdapterPort);
  // The group is the default destination; a configured target replaces it just below.
  groupAddress_.sin_addr.s_addr = inet_addr(kGroupAddressText);
  if (config.targetAddress) {
    groupAddress_.sin_addr = AddressOf(*config.targetAddress);
    // The target may be a broadcast address, which a socket reaches only when allowed to.
    NoteStep(AllowBroadcast(sendSocket_), EndpointStep::kAllowBroadcast,
             "broadcast (SO_BROADCAST) on the send socket");
  }
  if (config.bindAddress) BindSendSocket(*config.bindAddress);

  receiveSocket_ = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(receiveSocket_ != kNoSocket, EndpointStep::kOpenReceiveSocket,
           "opening the receive socket");
  NoteStep(SharePort(receiveSocket_), EndpointStep::kSharePort, kSharePortStep);
  // The buffer is asked for only when a size was configured and the socket opened. Otherwise the
  // field stays 0, which ReceiveBufferBytes reports as none asked for.
  receiveBufferBytes_ = config.receiveBufferBytes > 0 && receiveSocket_ != kNoSocket
                            ? GrowReceiveBuffer(receiveSocket_, config.receiveBufferBytes)
                            : 0;

  sockaddr_in localBindAddress;
  std::memset(&localBindAddress, 0, sizeof localBindAddress);
  localBindAddress.sin_family = AF_INET;
  localBindAddress.sin_port = htons(kAdapterPort);
  // The base Endpoint constructor has already run, so LocalAddressText already holds the tag's
  // bytes 6 to 9 as text.
  localBindAddress.sin_addr = ReceiveBindAddress(config, LocalAddressText());
  NoteStep(bind(receiveSocket_, reinterpret_cast<const sockaddr*>(&localBindAddress),
                sizeof localBindAddress) == 0,
           EndpointStep::kBindPort, "bind to port " + std::to_string(kAdapterPort));

  ip_mreq membership;
  membership.imr_multiaddr.s_addr = inet_addr(kGroupAddressText);
  // The group is joined on any interface by default. A configured bind address names the one
  // interface that joins.
  membership.imr_interface.s_addr = htonl(INADDR_ANY);
  if (config.bindAddress) membership.imr_interface = AddressOf(*config.bindAddress);
  NoteStep(setsockopt(receiveSocket_, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                      reinterpret_cast<const char*>(&membership), sizeof membership) == 0,
           EndpointStep::kJoinGroup, "joining the group 224.0.0.1");

  // Loopback is turned off on both sockets, so the host's own requests to the group are not heard
  // back as if they were replies.
  SetMulticastLoopOff(receiveSocket_, EndpointStep::kReceiveLoopbackOff,
                      "multicast loopback off on the receive socket");
  SetMulticastLoopOff(sendSocket_, EndpointStep::kSendLoopbackOff,
                      "multicast loopback off on the send socket");
}

PollResult SocketEndpoint::Poll(ReceiveArea& area) {
  if (receiveSocket_ == kNoSocket) {
    Pause(10);  // an endpoint whose receive socket never opened simply hears nothing
    return {PollOutcome::kNoDatagram, 0};
  }
  // When nothing arrives within the wait, there is no datagram and no failure.
  if (!WaitReadable(receiveSocket_)) return {PollOutcome::kNoDatagram, 0};
  sockaddr_in sender;
  SocketAddressLength senderLength = sizeof sender;
  const int length =
      int(recvfrom(receiveSocket_, reinterpret_cast<char*>(area), kPacketAreaSize, kReceiveFlags,
                   reinterpret_cast<sockaddr*>(&sender), &senderLength));
  // A length of exactly kPacketAreaSize is accepted, because its zero goes in the extra byte.
  if (length < 0 || length > kPacketAreaSize) return {PollOutcome::kFailedReceive, 0};
  area[length] = 0;
  return {PollOutcome::kDatagram, length};
}

}  // namespace

EndpointOpening OpenSocketEndpoint(const EndpointConfig& config) {
  EndpointOpening opening;
  // A non-zero code from StartSocketLayer is the only case that returns no endpoint.
  if (const int error = StartSocketLayer()) {
    opening.failure = {EndpointStep::kStartSocketLayer, error,
                       "starting the socket layer (WSAStartup) failed: " + SocketErrorText(error)};
    return opening;
  }
  const ClientTagBytes clientTag =
      config.bindAddress ? MakeClientTagFor(config.bindAddress->data()) : MakeClientTag();
  auto endpoint = std::make_unique<SocketEndpoint>(config, clientTag);
  // The failure is read before the move, which leaves endpoint null.
  opening.failure = endpoint->SetupFailure();
  opening.endpoint = std::move(endpoint);
  return opening;
}

SendingSocket::SendingSocket(const AddressOctets& source, SendRefusals& refusals)
    : refusals_(refusals) {
  // If the socket does not open, kNoSocket is stored. Each send through it then fails and is
  // counted as a refusal.
  const SocketHandle opened = socket(AF_INET, SOCK_DGRAM, 0);
  if (opened != kNoSocket) BindToSource(opened, source);
  handle_ = uintptr_t(opened);
}

SendingSocket::~SendingSocket() {
  SocketHandle opened = SocketHandle(handle_);
  CloseSocket(opened);
}

void SendingSocket::SendTo(const AddressOctets& to, const uint8_t* bytes, int count) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  // Every datagram goes to kAdapterPort; only the destination address varies.
  address.sin_port = htons(kAdapterPort);
  address.sin_addr = AddressOf(to);
  SendDatagram(SocketHandle(handle_), address, bytes, count, refusals_);
}
