// The UDP endpoint over BSD sockets: Winsock 1.1 (wsock32) on Windows, POSIX elsewhere.
// The order of the set-up steps is the same on both; the few platform differences are marked.
#include "net/endpoint.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "net/address_text.h"
#include "net/client_tag.h"
#include "net/link.h"
#include "net/link_state.h"
#include "net/real_time.h"

#ifdef _WIN32
#include <winsock.h>
using SocketHandle = SOCKET;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;
#endif

namespace {

SocketHandle sendSocket = kNoSocket;
SocketHandle receiveSocket = kNoSocket;
sockaddr_in groupAddress;  // where requests go: the group unless a target was given
sockaddr_in localBindAddress;
std::string setupFailure;
std::string sendFailure;
int failedSends = 0;
// dunmere-cli's sweep sends from sockets of its own, each bound as the send socket is.
SocketHandle sweepSocket = kNoSocket;
int sweepSocketSends = 0;
std::optional<AddressOctets> sendSource;
// A datagram to an address that no host claims waits in the system's neighbour queue for a few
// seconds, charged to the buffer of the socket that sent it; a sweep of many such addresses
// would fill one socket's buffer and stall. So the sweep moves to a fresh socket after this many.
constexpr int kSweepSocketDatagrams = 100;

#ifdef _WIN32
// The system's text for a Winsock error code.
std::string SocketErrorText(DWORD code) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  // The system's texts end in a full stop and a line break; older releases know no Winsock text.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  if (length == 0) return "Winsock error " + std::to_string(code);
  return std::string(text, length);
}
#endif

// The socket layer's text for the error of the call that just failed.
std::string LastSocketErrorText() {
#ifdef _WIN32
  return SocketErrorText(DWORD(WSAGetLastError()));
#else
  return std::strerror(errno);
#endif
}

// Keeps the first step that failed; the set-up goes on either way, as the window expects.
void NoteStep(bool succeeded, const std::string& step) {
  if (succeeded || !setupFailure.empty()) return;
  const std::string error = LastSocketErrorText();
  setupFailure = step + " failed: " + error;
}

void CloseSocket(SocketHandle& socketHandle) {
  if (socketHandle == kNoSocket) return;
#ifdef _WIN32
  closesocket(socketHandle);
#else
  close(socketHandle);
#endif
  socketHandle = kNoSocket;
}

void SetMulticastLoopOff(SocketHandle socketHandle, const char* step) {
  // Winsock 1.1 takes a one-byte value; Linux accepts one byte as well.
  const char off = 0;
  NoteStep(setsockopt(socketHandle, IPPROTO_IP, IP_MULTICAST_LOOP, &off, 1) == 0, step);
}

// Waits up to 10 ms for the receive socket to become readable.
bool WaitReadable() {
#ifdef _WIN32
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(receiveSocket, &readable);
  timeval timeout = {0, 10000};
  select(int(receiveSocket) + 1, &readable, nullptr, nullptr, &timeout);
  return FD_ISSET(receiveSocket, &readable);
#else
  pollfd waiting = {receiveSocket, POLLIN, 0};
  return poll(&waiting, 1, 10) == 1 && (waiting.revents & POLLIN);
#endif
}

// One datagram; a refusal is counted and the first one kept, since the
// exchanges go on as if it had left.
void SendDatagram(SocketHandle from, const sockaddr_in& to, const uint8_t* bytes, int count) {
  if (sendto(from, reinterpret_cast<const char*>(bytes), count, 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
    return;
  if (failedSends++ > 0) return;
  const std::string error = LastSocketErrorText();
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
    if (!WaitReadable()) return {PollOutcome::kNoDatagram, 0};
    sockaddr_in sender;
#ifdef _WIN32
    int senderLength = sizeof sender;
    const int flags = 0;  // a datagram over 4096 bytes fails with WSAEMSGSIZE
#else
    socklen_t senderLength = sizeof sender;
    const int flags = MSG_TRUNC;  // report the real length, so that an over-long datagram fails
#endif
    const int length = int(recvfrom(receiveSocket, reinterpret_cast<char*>(area), kPacketAreaSize,
                                    flags, reinterpret_cast<sockaddr*>(&sender), &senderLength));
    if (length < 0 || length > kPacketAreaSize) return {PollOutcome::kFailedReceive, 0};
    area[length] = 0;
    return {PollOutcome::kDatagram, length};
  }

  void Pause(int milliseconds) override {
    PauseMilliseconds(milliseconds);
  }
  int64_t NowMilliseconds() override {
    return MonotonicMilliseconds();
  }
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
  NoteStep(BindToSource(sendSocket, local), "bind of the send socket to the chosen address");
  const in_addr interfaceAddress = AddressOf(local);
  NoteStep(
      setsockopt(sendSocket, IPPROTO_IP, IP_MULTICAST_IF,
                 reinterpret_cast<const char*>(&interfaceAddress), sizeof interfaceAddress) == 0,
      "multicast interface (IP_MULTICAST_IF) of the send socket");
}

}  // namespace

Link& SocketLink() {
  static EndpointLink link;
  return link;
}

const std::string& EndpointSetupFailure() {
  return setupFailure;
}

const std::string& EndpointSendFailure() {
  return sendFailure;
}

int EndpointFailedSends() {
  return failedSends;
}

void SendToAddress(const AddressOctets& to, const uint8_t* bytes, int count) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(kAdapterPort);
  address.sin_addr = AddressOf(to);
  if (sweepSocket == kNoSocket || sweepSocketSends == kSweepSocketDatagrams) {
    CloseSocket(sweepSocket);
    sweepSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sweepSocketSends = 0;
    if (sweepSocket != kNoSocket && sendSource) BindToSource(sweepSocket, *sendSource);
  }
  ++sweepSocketSends;
  SendDatagram(sweepSocket, address, bytes, count);
}

bool NetworkStartup(const EndpointConfig& config) {
  setupFailure.clear();
  sendFailure.clear();
  failedSends = 0;
#ifdef _WIN32
  static WSADATA socketLayer;
  // WSAStartup returns its error; WSAGetLastError needs the socket layer that did not start.
  if (const int error = WSAStartup(0x0101, &socketLayer)) {
    setupFailure =
        "starting the socket layer (WSAStartup) failed: " + SocketErrorText(DWORD(error));
    return false;
  }
#endif
  if (config.bindAddress)
    MakeClientTagFor(config.bindAddress->data());
  else
    MakeClientTag();

  sendSocket = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(sendSocket != kNoSocket, "opening the send socket");
  std::memset(&groupAddress, 0, sizeof groupAddress);
  groupAddress.sin_family = AF_INET;
  groupAddress.sin_port = htons(kAdapterPort);
  groupAddress.sin_addr.s_addr = inet_addr(kGroupAddressText);
  if (config.targetAddress) {
    groupAddress.sin_addr = AddressOf(*config.targetAddress);
    // The target may be a broadcast address, which a socket reaches only when allowed to.
#ifdef _WIN32
    const BOOL allowed = TRUE;
#else
    const int allowed = 1;
#endif
    NoteStep(setsockopt(sendSocket, SOL_SOCKET, SO_BROADCAST,
                        reinterpret_cast<const char*>(&allowed), sizeof allowed) == 0,
             "broadcast (SO_BROADCAST) on the send socket");
  }
  sendSource = config.bindAddress;
  if (config.bindAddress) BindSendSocket(*config.bindAddress);

  receiveSocket = socket(AF_INET, SOCK_DGRAM, 0);
  NoteStep(receiveSocket != kNoSocket, "opening the receive socket");
#ifdef _WIN32
  const char reuse = 1;  // Winsock 1.1 width: one byte
  NoteStep(setsockopt(receiveSocket, SOL_SOCKET, SO_REUSEADDR,
                      reinterpret_cast<const char*>(&reuse), sizeof reuse) == 0,
           "address reuse (SO_REUSEADDR) on the receive socket");
#else
  // Port reuse, not address reuse: the system lets only sockets of the same user share the
  // port then, so that two dunmere-cli of one user can search at once while another user's
  // program, which could take the adapters' unicast replies unseen, cannot bind it beside
  // ours (a port it holds already shows as a failed bind).
  const int reuse = 1;
  NoteStep(setsockopt(receiveSocket, SOL_SOCKET, SO_REUSEPORT, &reuse, sizeof reuse) == 0,
           "port reuse (SO_REUSEPORT) on the receive socket");
#endif

  std::memset(&localBindAddress, 0, sizeof localBindAddress);
  localBindAddress.sin_family = AF_INET;
  localBindAddress.sin_port = htons(kAdapterPort);
#ifdef _WIN32
  // The window listens at the host's address. Replies to requests sent to one target come back
  // to whichever local address the route to it chose, so the CLI then listens at every one.
  localBindAddress.sin_addr.s_addr = config.targetAddress && !config.bindAddress
                                         ? htonl(INADDR_ANY)
                                         : inet_addr(g_link.localAddressText);
#else
  // A Linux socket bound to a unicast address hears nothing sent to the group.
  localBindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
#endif
  NoteStep(bind(receiveSocket, reinterpret_cast<const sockaddr*>(&localBindAddress),
                sizeof localBindAddress) == 0,
           "bind to port " + std::to_string(kAdapterPort));

  ip_mreq membership;
  membership.imr_multiaddr.s_addr = inet_addr(kGroupAddressText);
  membership.imr_interface.s_addr = htonl(INADDR_ANY);
  if (config.bindAddress) membership.imr_interface = AddressOf(*config.bindAddress);
  NoteStep(setsockopt(receiveSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                      reinterpret_cast<const char*>(&membership), sizeof membership) == 0,
           "joining the group 224.0.0.1");

  SetMulticastLoopOff(receiveSocket, "multicast loopback off on the receive socket");
  SetMulticastLoopOff(sendSocket, "multicast loopback off on the send socket");
  return true;
}

void NetworkShutdown() {
  CloseSocket(sweepSocket);
  CloseSocket(sendSocket);
  CloseSocket(receiveSocket);
#ifdef _WIN32
  WSACleanup();
#endif
}
