// Holds a UDP port on every address, as a foreign program may, until it is ended by a signal.
// Writes "ready" once bound. Without address reuse by default; --reuse asks for address and
// port reuse, --uid N binds as that user (as another user of the machine would).
// Usage: udp_port_holder PORT [--reuse] [--uid N]
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
  bool reuse = false;
  int uid = -1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reuse") == 0)
      reuse = true;
    else if (std::strcmp(argv[i], "--uid") == 0 && i + 1 < argc)
      uid = std::atoi(argv[++i]);
    else
      argc = 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: udp_port_holder PORT [--reuse] [--uid N]\n");
    return 2;
  }
  if (uid >= 0 &&
      (setgroups(0, nullptr) != 0 || setgid(gid_t(uid)) != 0 || setuid(uid_t(uid)) != 0)) {
    std::perror("udp_port_holder: becoming the other user");
    return 1;
  }
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  const int on = 1;
  if (reuse) {
    setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  }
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
