#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/socket_layer.h"

// Report the real length, so that an over-long datagram fails.
const int kReceiveFlags = MSG_TRUNC;

// Port reuse, not address reuse: the system lets only sockets of the same user share the port
// then, so that two dunmere-cli of one user can search at once while another user's program,
// which could take the adapters' unicast replies unseen, cannot bind it beside ours (a port it
// holds already shows as a failed bind).
const char kSharePortStep[] = "port reuse (SO_REUSEPORT) on the receive socket";

int StartSocketLayer() {
  return 0;
}

void EndSocketLayer() {}

int LastSocketError() {
  return errno;
}

std::string SocketErrorText(int code) {
  return std::strerror(code);
}

void CloseSocket(SocketHandle& socketHandle) {
  if (socketHandle == kNoSocket) return;
  close(socketHandle);
  socketHandle = kNoSocket;
}

bool WaitReadable(SocketHandle socketHandle) {
  pollfd waiting = {socketHandle, POLLIN, 0};
  return poll(&waiting, 1, 10) == 1 && (waiting.revents & POLLIN);
}

bool AllowBroadcast(SocketHandle socketHandle) {
  const int allowed = 1;
  return setsockopt(socketHandle, SOL_SOCKET, SO_BROADCAST, &allowed, sizeof allowed) == 0;
}

bool SharePort(SocketHandle socketHandle) {
  const int reuse = 1;
  return setsockopt(socketHandle, SOL_SOCKET, SO_REUSEPORT, &reuse, sizeof reuse) == 0;
}

int GrowReceiveBuffer(SocketHandle socketHandle, int bytes) {
  // SO_RCVBUFFORCE passes the system's limit (net.core.rmem_max) where the process may; else
  // SO_RCVBUF gives as much as that limit allows.
  if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
    setsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  int granted = 0;
  socklen_t length = sizeof granted;
  if (getsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) return 0;
  return granted;
}

in_addr ReceiveBindAddress(const EndpointConfig&, const char*) {
  // A Linux socket bound to a unicast address hears nothing sent to the group.
  in_addr any;
  any.s_addr = htonl(INADDR_ANY);
  return any;
}
