// The reading of /proc/net/udp, apart from the files it comes from so that it is tested on every
// platform.
#include <sstream>

#include "cli/host/port_holders.h"

std::vector<UdpSocketEntry> UdpSocketsAtPort(const std::string& listing, uint16_t port) {
  // "  12: 00000000:350B 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000  0 4711 ..."
  // slot, local address:port (hex), remote, state, queues, timer, retransmits, uid, timeout, inode.
  std::vector<UdpSocketEntry> sockets;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    UdpSocketEntry entry;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >>
          entry.uid) ||
        slot.empty() || slot.back() != ':')
      continue;
    int timeout = 0;
    if (!(fields >> timeout >> entry.inode)) continue;
    const size_t colon = local.find(':');
    if (colon == std::string::npos || local.size() - colon - 1 != 4) continue;
    unsigned long localPort = 0;
    std::istringstream(local.substr(colon + 1)) >> std::hex >> localPort;
    if (localPort == port) sockets.push_back(entry);
  }
  return sockets;
}
