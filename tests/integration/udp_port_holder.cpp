// Holds a UDP port on every address, as a foreign program may, until it is ended by a signal.
// Writes "ready" once bound. Without address reuse by default; --reuse asks for address and
// port reuse, --uid N binds as that user (as another user of the machine would), --sockets N
// binds N sockets instead, at 127.0.0.1 and the loopback addresses after it.
// Usage: udp_port_holder PORT [--reuse] [--uid N] [--sockets N]
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Binds one socket at the address and port; false when the system refused.
bool Bind(uint32_t address, uint16_t port, bool reuse) {
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  const int on = 1;
  if (reuse) {
    setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  }
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(address);
  return holder >= 0 && bind(holder, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool reuse = false;
  int uid = -1;
  int sockets = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reuse") == 0)
      reuse = true;
    else if (std::strcmp(argv[i], "--uid") == 0 && i + 1 < argc)
      uid = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--sockets") == 0 && i + 1 < argc)
      sockets = std::atoi(argv[++i]);
    else
      argc = 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: udp_port_holder PORT [--reuse] [--uid N] [--sockets N]\n");
    return 2;
  }
  // Room for the sockets beside the standard streams.
  rlimit files;
  if (sockets > 0 && getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  if (uid >= 0 &&
      (setgroups(0, nullptr) != 0 || setgid(gid_t(uid)) != 0 || setuid(uid_t(uid)) != 0)) {
    std::perror("udp_port_holder: becoming the other user");
    return 1;
  }
  const uint16_t port = uint16_t(std::atoi(argv[1]));
  bool bound = sockets > 0 || Bind(INADDR_ANY, port, reuse);
  for (int i = 0; i < sockets && bound; ++i)
    bound = Bind(INADDR_LOOPBACK + uint32_t(i), port, reuse);
  if (!bound) {
    std::perror("udp_port_holder");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
