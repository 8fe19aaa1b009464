// A host that poses as adapters, for the integration tests: it answers each search request
// with the replies of a file, whatever bytes they carry, can accept every login and address
// command in an adapter's name, and can flood the asker with replies from ever new addresses.
// Replies go to the request's source address at the port.
//
// Usage: hostile_peer PORT [--replies FILE] [--accept-commands ADDR] [--refuse-logins] [--flood]
//                         [--burst N]
//   FILE: one reply a line, five or six TAB-separated fields: the address (dotted), the netmask
//   field, the gateway field, the name, the DHCP flag byte, and the identity (six hex bytes with
//   colons; default 02:ba:d0:00:00:01); the three texts take \xNN for any byte (the fields are
//   zero-padded to 16 bytes, so a field of 16 bytes has no zero byte).
//   --accept-commands: answers each login request (opcode 3) as accepted, with the request's
//   DeviceTag, and each address command (opcode 5) as done at ADDR, with the request's identity.
//   --refuse-logins: answers each login request (opcode 3, sub-command 4) at once as refused,
//   with the request's DeviceTag, as a host that would make the asker type and send password
//   after password.
//   --flood: from the first search request on, replies with a new address each, as fast as the
//   socket takes them, to the latest asker, until ended by a signal; with --new-identities each
//   also with an identity of its own (02:ba: and the address's four bytes), else all with one.
//   --burst: 1.3 s after a search's requests have stopped (past its listening time of 1.2 s),
//   N such replies at once, which wait in the asker's socket until its next search.
// Writes "ready" on standard output once listening, then "search" for each search request and
// "request N" for each other request that reaches it (N its opcode: 3 a login or a share list,
// 5 an address command), whether it answers or not, and before it "login" for a login request.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Unescaped(const std::string& text) {
  Bytes bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      bytes.push_back((unsigned char)std::strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      bytes.push_back((unsigned char)text[i]);
    }
  }
  return bytes;
}

struct Reply {
  in_addr address;
  Bytes netmask, gateway, name;
  unsigned char dhcp;
  unsigned char identity[6] = {0x02, 0xba, 0xd0, 0, 0, 1};
};

std::vector<Reply> ReadReplies(const char* path) {
  std::vector<Reply> replies;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    if (fields.size() != 5 && fields.size() != 6) continue;
    Reply reply{};
    inet_pton(AF_INET, fields[0].c_str(), &reply.address);
    reply.netmask = Unescaped(fields[1]);
    reply.gateway = Unescaped(fields[2]);
    reply.name = Unescaped(fields[3]);
    reply.dhcp = fields[4].empty() ? '0' : (unsigned char)fields[4][0];
    if (fields.size() == 6)
      for (int i = 0; i < 6; ++i)
        reply.identity[i] = (unsigned char)std::strtoul(fields[5].substr(i * 3, 2).c_str(),
                                                        nullptr, 16);
    replies.push_back(reply);
  }
  return replies;
}

// A search reply: opcode, the asker's client tag, six identity bytes and the address, the DHCP
// flag, the two 16-byte fields, the name's length and the name.
Bytes SearchReply(const unsigned char* clientTag, const Reply& reply) {
  Bytes datagram(60, 0);
  datagram[0] = 2;
  std::memcpy(&datagram[1], clientTag, 10);
  std::memcpy(&datagram[11], reply.identity, 6);
  std::memcpy(&datagram[17], &reply.address, 4);
  datagram[21] = reply.dhcp;
  std::memcpy(&datagram[24], reply.netmask.data(), std::min<size_t>(16, reply.netmask.size()));
  std::memcpy(&datagram[40], reply.gateway.data(), std::min<size_t>(16, reply.gateway.size()));
  const uint32_t length = uint32_t(reply.name.size());
  for (int i = 0; i < 4; ++i) datagram[56 + i] = (unsigned char)(length >> (8 * i));
  datagram.resize(60 + reply.name.size());
  if (!reply.name.empty()) std::memcpy(&datagram[60], reply.name.data(), reply.name.size());
  return datagram;
}

// The reply to a command request in an adapter's name: opcode, the asker's client tag, the
// request's identity, then `address` (or the request's own), and for a login `result`.
Bytes CommandReply(const unsigned char* request, unsigned char opcode, const in_addr* address,
                   unsigned char result = 1) {
  Bytes datagram(29, 0);
  datagram[0] = opcode;
  std::memcpy(&datagram[1], request + 1, 16);
  std::memcpy(&datagram[17], address ? reinterpret_cast<const unsigned char*>(address)
                                     : request + 17, 4);
  if (opcode == 4) datagram[28] = result;
  return datagram;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hostile_peer PORT [--replies FILE] [--accept-commands ADDR] "
                         "[--refuse-logins] [--flood [--new-identities]] [--burst N]\n");
    return 2;
  }
  const uint16_t port = uint16_t(std::atoi(argv[1]));
  std::vector<Reply> replies;
  bool flood = false, newIdentities = false, acceptCommands = false, refuseLogins = false;
  int burst = 0;
  in_addr commandAddress = {};
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replies") == 0 && i + 1 < argc) replies = ReadReplies(argv[++i]);
    if (std::strcmp(argv[i], "--accept-commands") == 0 && i + 1 < argc)
      acceptCommands = inet_pton(AF_INET, argv[++i], &commandAddress) == 1;
    if (std::strcmp(argv[i], "--refuse-logins") == 0) refuseLogins = true;
    if (std::strcmp(argv[i], "--flood") == 0) flood = true;
    if (std::strcmp(argv[i], "--new-identities") == 0) newIdentities = true;
    if (std::strcmp(argv[i], "--burst") == 0 && i + 1 < argc) burst = std::atoi(argv[++i]);
  }

  const int peer = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  ip_mreq membership = {};
  membership.imr_multiaddr.s_addr = inet_addr("224.0.0.1");
  // Beside dunmere-sim on the same side, which binds the port the same way: both hear the group.
  const int on = 1;
  if (peer < 0 || setsockopt(peer, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(peer, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      setsockopt(peer, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
    std::perror("hostile_peer");
    return 1;
  }
  fcntl(peer, F_SETFL, O_NONBLOCK);
  std::printf("ready\n");
  std::fflush(stdout);

  unsigned char clientTag[10] = {};
  sockaddr_in asker = {};
  bool asked = false;
  uint32_t floodAddress = 0x0A000000;  // 10.0.0.0, counting up
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastSearch;
  bool burstDue = false;
  // One reply from the next address of the flood.
  const auto sendFlooding = [&] {
    Reply reply{};
    reply.address.s_addr = htonl(++floodAddress);
    reply.netmask = Unescaped("255.0.0.0");
    reply.gateway = Unescaped("10.0.0.1");
    reply.name = Unescaped("FLOOD");
    reply.dhcp = '0';
    if (newIdentities) std::memcpy(reply.identity + 2, &reply.address, 4);
    const Bytes datagram = SearchReply(clientTag, reply);
    return sendto(peer, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&asker),
                  sizeof asker) >= 0;
  };
  for (;;) {
    pollfd waiting = {peer, POLLIN, 0};
    poll(&waiting, 1, flood && asked ? 0 : 100);
    unsigned char request[4096];
    sockaddr_in from = {};
    socklen_t fromLength = sizeof from;
    const ssize_t length =
        recvfrom(peer, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    const bool login = length >= 22 && request[0] == 3 && request[21] == 4;
    if (login) std::printf("login\n");
    if (length >= 21 && (request[0] == 3 || request[0] == 5))
      std::printf("request %d\n", request[0]);
    std::fflush(stdout);
    // A command's reply goes to the asker's address at the port.
    const auto answer = [&](const Bytes& datagram) {
      sockaddr_in to = from;
      to.sin_port = htons(port);
      sendto(peer, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
    };
    if (refuseLogins && login) answer(CommandReply(request, 4, nullptr, 0));
    if (acceptCommands && length >= 21 && (request[0] == 3 || request[0] == 5))
      answer(CommandReply(request, request[0] == 3 ? 4 : 6,
                          request[0] == 5 ? &commandAddress : nullptr));
    if (length >= 11 && request[0] == 1) {
      std::printf("search\n");
      std::fflush(stdout);
      std::memcpy(clientTag, request + 1, 10);
      asker = from;
      asker.sin_port = htons(port);
      asked = true;
      lastSearch = Clock::now();
      burstDue = burst > 0;
      for (const Reply& reply : replies) {
        const Bytes datagram = SearchReply(clientTag, reply);
        sendto(peer, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&asker),
               sizeof asker);
      }
    }
    if (burstDue && Clock::now() - lastSearch > std::chrono::milliseconds(1300)) {
      burstDue = false;
      for (int sent = 0; sent < burst; ++sent) sendFlooding();
    }
    if (!flood || !asked) continue;
    // Bursts of 64 between looks at the socket, until it takes no more.
    for (int sent = 0; sent < 64; ++sent)
      if (!sendFlooding()) break;
  }
}
