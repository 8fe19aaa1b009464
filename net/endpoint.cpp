// The UDP endpoint over the BSD calls that both socket layers share, with the same set-up steps
// in the same order on both; socket_layer.h holds what differs.
#include "net/endpoint.h"

#include <cstring>
#include <string>

#include "net/address_text.h"
#include "net/client_tag.h"
#include "net/link.h"
#include "net/link_state.h"
#include "net/real_time.h"
#include "net/socket_layer.h"

namespace {

SocketHandle sendSocket = kNoSocket;
SocketHandle receiveSocket = kNoSocket;
sockaddr_in groupAddress;  // where requests go: the group unless a target was given
sockaddr_in localBindAddress;
EndpointFailure setupFailure;
std::string sendFailure;
int failedSends = 0;
int receiveBufferBytes = 0;  // what the system granted, when a size was asked for

// Keeps the first step that failed; the set-up goes on either way, as the window expects.
void NoteStep(bool succeeded, EndpointStep step, const std::string& description) {
  if (succeeded || setupFailure.Failed()) return;
  const int code = LastSocketError();
  setupFailure = {step, code, description + " failed: " + SocketErrorText(code)};
}

void SetMulticastLoopOff(SocketHandle socketHandle, EndpointStep step, const char* description) {
  // Winsock 1.1 takes a one-byte value; Linux accepts one byte as well.
  const char off = 0;
  NoteStep(setsockopt(socketHandle, IPPROTO_IP, IP_MULTICAST_LOOP, &off, 1) == 0, step,
           description);
}

// One datagram; a refusal is counted and the first one kept, since the
// exchanges go on as if it had left.
void SendDatagram(SocketHandle from, const sockaddr_in& to, const uint8_t* bytes, int count) {
  if (sendto(from, reinterpret_cast<const char*>(bytes), count, 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
    return;
  if (failedSends++ > 0) return;
  const std::string error = SocketErrorText(LastSocketError());
  char address[kAddressTextSize];
  FormatAddressText(reinterpret_cast<const uint8_t*>(&to.sin_addr), address);
  sendFailure = std::string("sending to ") + address + ":" + std::to_string(kAdapterPort) +
                " failed: " + error;
}

class EndpointLink : public Link {
 public:
  void Send(const uint8_t* bytes, int count) override {
    SendDatagram(sendSocket, groupAddress, bytes, count);
  }

  PollResult Poll(ReceiveArea& area) override {
    if (receiveSocket == kNoSocket) {
      Pause(10);  // an endpoint that never opened simply hears nothing
      return {PollOutcome::kNoDatagram, 0};
    }
    if (!WaitReadable(receiveSocket)) return {PollOutcome::kNoDatagram, 0};
    sockaddr_in sender;
    SocketAddressLength senderLength = sizeof sender;
    const int length =
        int(recvfrom(receiveSocket, reinterpret_cast<char*>(area), kPacketAreaSize, kReceiveFlags,
                     reinterpret_cast<sockaddr*>(&sender), &senderLength));
    if (length < 0 || length > kPacketAreaSize) return {PollOutcome::kFailedReceive, 0};
    area[length] = 0;
    return {PollOutcome::kDatagram, length};
  }

  void Pause(int milliseconds) override { PauseMilliseconds(milliseconds); }
  int64_t NowMilliseconds() override { return MonotonicMilliseconds(); }
};

in_addr AddressOf(const AddressOctets& octets) {
  in_addr address;
  std::memcpy(&address, octets.data(), 4);
  return address;
}

bool BindToSource(SocketHandle socketHandle, const AddressOctets& local) {
  sockaddr_in source;
  std::memset(&source, 0, sizeof source);
  source.sin_family = AF_INET;
  source.sin_addr = AddressOf(local);
  return bind(socketHandle, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0;
}

// Requests leave with the chosen address as their source and, to the group, by its interface.
void BindSendSocket(const AddressOctets& local) {
  NoteStep(BindToSource(sendSocket, local), EndpointStep::kBindSendSocket,
           "bind of the send socket to the chosen address");
  const in_addr interfaceAddress = AddressOf(local);
  NoteStep(
      setsockopt(sendSocket, IPPROTO_IP, IP_MULTICAST_IF,
                 reinterpret_cast<const char*>(&interfaceAddress), sizeof interfaceAddress) == 0,
      EndpointStep::kSetMulticastInterface,
      "multicast interface (IP_MULTICAST_IF) of the send socket");
}

}  // namespace

Link& SocketLink() {
  static EndpointLink link;
  return link;
}

const EndpointFailure& EndpointSetupFailure() {
  return setupFailure;
}

const std::string& EndpointSendFailure() {
  return sendFailure;
}

int EndpointReceiveBufferBytes() {
  return receiveBufferBytes;
}

int EndpointFailedSends() {
  return failedSends;
}

SendingSocket::SendingSocket(const AddressOctets& source) {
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
  address.sin_port = htons(kAdapterPort);
  address.sin_addr = AddressOf(to);
  SendDatagram(SocketHandle(handle_), address, bytes, count);
}

bool NetworkStartup(const EndpointConfig& config) {
  setupFailure = {};
  sendFailure.clear();
  failedSends = 0;
  if (const int error = StartSocketLayer()) {
    setupFailure = {EndpointStep::kStartSocketLayer, error,
                    "starting the socket layer (WSAStartup) failed: " + SocketErrorText(error)};
    return false;
  }
  if (config.bindAddress)
    MakeClientTagFor(config.bindAddress->data());
  else
    MakeClientTag();

  sendSocket = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(sendSocket != kNoSocket, EndpointStep::kOpenSendSocket, "opening the send socket");
  std::memset(&groupAddress, 0, sizeof groupAddress);
  groupAddress.sin_family = AF_INET;
  groupAddress.sin_port = htons(kAdapterPort);
  groupAddress.sin_addr.s_addr = inet_addr(kGroupAddressText);
  if (config.targetAddress) {
    groupAddress.sin_addr = AddressOf(*config.targetAddress);
    // The target may be a broadcast address, which a socket reaches only when allowed to.
    NoteStep(AllowBroadcast(sendSocket), EndpointStep::kAllowBroadcast,
             "broadcast (SO_BROADCAST) on the send socket");
  }
  if (config.bindAddress) BindSendSocket(*config.bindAddress);

  receiveSocket = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(receiveSocket != kNoSocket, EndpointStep::kOpenReceiveSocket,
           "opening the receive socket");
  NoteStep(SharePort(receiveSocket), EndpointStep::kSharePort, kSharePortStep);
  receiveBufferBytes = config.receiveBufferBytes > 0 && receiveSocket != kNoSocket
                           ? GrowReceiveBuffer(receiveSocket, config.receiveBufferBytes)
                           : 0;

  std::memset(&localBindAddress, 0, sizeof localBindAddress);
  localBindAddress.sin_family = AF_INET;
  localBindAddress.sin_port = htons(kAdapterPort);
  localBindAddress.sin_addr = ReceiveBindAddress(config);
  NoteStep(bind(receiveSocket, reinterpret_cast<const sockaddr*>(&localBindAddress),
                sizeof localBindAddress) == 0,
           EndpointStep::kBindPort, "bind to port " + std::to_string(kAdapterPort));

  ip_mreq membership;
  membership.imr_multiaddr.s_addr = inet_addr(kGroupAddressText);
  membership.imr_interface.s_addr = htonl(INADDR_ANY);
  if (config.bindAddress) membership.imr_interface = AddressOf(*config.bindAddress);
  NoteStep(setsockopt(receiveSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                      reinterpret_cast<const char*>(&membership), sizeof membership) == 0,
           EndpointStep::kJoinGroup, "joining the group 224.0.0.1");

  SetMulticastLoopOff(receiveSocket, EndpointStep::kReceiveLoopbackOff,
                      "multicast loopback off on the receive socket");
  SetMulticastLoopOff(sendSocket, EndpointStep::kSendLoopbackOff,
                      "multicast loopback off on the send socket");
  return true;
}

void NetworkShutdown() {
  CloseSocket(sendSocket);
  CloseSocket(receiveSocket);
  EndSocketLayer();
}
