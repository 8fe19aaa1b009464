// The resolver step of the host address: the same two calls on both socket layers.
#ifdef _WIN32
#include <winsock.h>
#else
#include <netdb.h>
#include <unistd.h>
#endif

#include <cstring>

#include "net/host_address.h"

std::vector<AddressOctets> ResolveHostName() {
  char name[128] = {};
  // One byte kept back: a cut name may come without its zero.
  gethostname(name, sizeof name - 1);
  const hostent* host = gethostbyname(name);
  if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0])
    return {};
  AddressOctets address;
  std::memcpy(address.data(), host->h_addr_list[0], 4);
  return {address};
}
