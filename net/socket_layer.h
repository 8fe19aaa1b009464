#pragma once
// The socket layer under the endpoint. Winsock 1.1 (wsock32) and POSIX share the BSD calls,
// which endpoint.cpp makes itself in the same order on both; what differs between them is
// declared here and made in socket_layer_win32.cpp and socket_layer_posix.cpp.

#include <string>

#include "net/endpoint.h"

#ifdef _WIN32
#include <winsock.h>
using SocketHandle = SOCKET;
using SocketAddressLength = int;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
using SocketHandle = int;
using SocketAddressLength = socklen_t;
constexpr SocketHandle kNoSocket = -1;
#endif

// 0 when the socket layer started, else the system's code for why not.
int StartSocketLayer();
void EndSocketLayer();

// The system's code for the error of the socket call that just failed, and the text for a code.
int LastSocketError();
std::string SocketErrorText(int code);

// Closes a socket that is open and marks it closed.
void CloseSocket(SocketHandle& socketHandle);

// Waits up to 10 ms for the socket to become readable.
bool WaitReadable(SocketHandle socketHandle);

// recvfrom's flags for the receive socket, so that a datagram longer than the area fails.
extern const int kReceiveFlags;

// SO_BROADCAST, in the width the platform takes.
bool AllowBroadcast(SocketHandle socketHandle);

// Lets this program's other sockets bind the adapters' port beside this one; kSharePortStep
// names the option for a failure's text.
bool SharePort(SocketHandle socketHandle);
extern const char kSharePortStep[];

// Asks for a receive buffer of `bytes`, or as large as the system grants below that; returns
// the size the system then tells (0 when it tells none).
int GrowReceiveBuffer(SocketHandle socketHandle, int bytes);

// The address that the receive socket binds at the adapters' port, given the endpoint's local
// address as text.
in_addr ReceiveBindAddress(const EndpointConfig& config, const char* localAddressText);
