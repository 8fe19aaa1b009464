#include "net/socket_layer.h"

// 0: a datagram over 4096 bytes fails with WSAEMSGSIZE.
const int kReceiveFlags = 0;

const char kSharePortStep[] = "address reuse (SO_REUSEADDR) on the receive socket";

int StartSocketLayer() {
  static WSADATA socketLayer;
  // WSAStartup returns its error; WSAGetLastError needs the socket layer that did not start.
  return WSAStartup(0x0101, &socketLayer);
}

void EndSocketLayer() {
  WSACleanup();
}

int LastSocketError() {
  return WSAGetLastError();
}

std::string SocketErrorText(int code) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                DWORD(code), 0, text, sizeof text, nullptr);
  // The system's texts end in a full stop and a line break; older releases know no Winsock text.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  if (length == 0) return "Winsock error " + std::to_string(code);
  return std::string(text, length);
}

void CloseSocket(SocketHandle& socketHandle) {
  if (socketHandle == kNoSocket) return;
  closesocket(socketHandle);
  socketHandle = kNoSocket;
}

bool WaitReadable(SocketHandle socketHandle) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socketHandle, &readable);
  timeval timeout = {0, 10000};
  select(int(socketHandle) + 1, &readable, nullptr, nullptr, &timeout);
  return FD_ISSET(socketHandle, &readable);
}

bool AllowBroadcast(SocketHandle socketHandle) {
  const BOOL allowed = TRUE;
  return setsockopt(socketHandle, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&allowed),
                    sizeof allowed) == 0;
}

bool SharePort(SocketHandle socketHandle) {
  const char reuse = 1;  // Winsock 1.1 width: one byte
  return setsockopt(socketHandle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0;
}

int GrowReceiveBuffer(SocketHandle socketHandle, int bytes) {
  setsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
             sizeof bytes);
  int granted = 0;
  int length = sizeof granted;
  if (getsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&granted), &length) !=
      0)
    return 0;
  return granted;
}

in_addr ReceiveBindAddress(const EndpointConfig& config, const char* localAddressText) {
  // The window listens at the host's address. Replies to requests sent to one target come back
  // to whichever local address the route to it chose, so the CLI then listens at every one.
  in_addr address;
  address.s_addr =
      config.targetAddress && !config.bindAddress ? htonl(INADDR_ANY) : inet_addr(localAddressText);
  return address;
}
