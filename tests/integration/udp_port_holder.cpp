// Holds a UDP port on every address without address reuse, as a foreign program may, until it is
// ended by a signal. Writes "ready" once bound. Usage: udp_port_holder PORT
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: udp_port_holder PORT\n");
    return 2;
  }
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(std::atoi(argv[1])));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (holder < 0 ||
      bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::perror("udp_port_holder");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
