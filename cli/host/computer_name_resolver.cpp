// The resolver's step of the share checks: the same call on both socket layers.
#ifdef _WIN32
#include <winsock.h>
#else
#include <netdb.h>
#endif

#include <cstring>

#include "cli/host/share_reach.h"

std::vector<AddressOctets> ResolveComputerName(const char* name) {
#ifdef _WIN32
  // Counted by the system: this start and its cleanup leave an open endpoint as it was.
  WSADATA socketLayer;
  if (WSAStartup(0x0101, &socketLayer) != 0) return {};
#endif
  std::vector<AddressOctets> addresses;
  const hostent* host = gethostbyname(name);
  if (host && host->h_addrtype == AF_INET && host->h_length == 4) {
    for (char** entry = host->h_addr_list; *entry; ++entry) {
      AddressOctets address;
      std::memcpy(address.data(), *entry, 4);
      addresses.push_back(address);
    }
  }
#ifdef _WIN32
  WSACleanup();
#endif
  return addresses;
}
