// Listens on TCP ports as an adapter's file sharing does, until it is ended by a signal: the
// system completes each connection from its backlog, so a connection to such a port is accepted
// and one to any other port of the address refused. Writes "ready" once every port listens.
// Usage: tcp_listener ADDRESS:PORT...
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tcp_listener ADDRESS:PORT...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string endpoint = argv[i];
    const size_t colon = endpoint.find(':');
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(std::atoi(endpoint.c_str() + colon + 1)));
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (colon == std::string::npos ||
        inet_pton(AF_INET, endpoint.substr(0, colon).c_str(), &address.sin_addr) != 1 ||
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
      std::perror(("tcp_listener: " + endpoint).c_str());
      return 1;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
