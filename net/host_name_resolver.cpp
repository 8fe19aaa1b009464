// The resolver's calls: the same on both socket layers.
#ifdef _WIN32
#include <winsock.h>
#else
#include <netdb.h>
#include <unistd.h>
#endif

#include <cstring>

#include "net/host_address.h"

std::vector<AddressOctets> ResolveName(const char* name) {
  std::vector<AddressOctets> addresses;
  const hostent* host = gethostbyname(name);
  if (!host || host->h_addrtype != AF_INET || host->h_length != 4) return addresses;
  for (char** entry = host->h_addr_list; *entry; ++entry) {
    AddressOctets address;
    std::memcpy(address.data(), *entry, 4);
    addresses.push_back(address);
  }
  return addresses;
}

std::vector<AddressOctets> ResolveHostName() {
  char name[128] = {};
  // One byte kept back: a cut name may come without its zero.
  gethostname(name, sizeof name - 1);
  const std::vector<AddressOctets> addresses = ResolveName(name);
  if (addresses.empty()) return {};
  return {addresses.front()};
}
