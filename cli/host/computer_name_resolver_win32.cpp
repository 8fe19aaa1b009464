// The resolver's step of the share checks, with the socket layer started for it. Winsock keeps
// the answer of gethostbyname per thread, so lookups may run side by side.
#include "cli/host/share_reach.h"
#include "net/socket_layer.h"

std::vector<AddressOctets> ResolveComputerName(const char* name) {
  // Counted by the system: this start and its end leave an open endpoint as it was.
  if (StartSocketLayer() != 0) return {};
  std::vector<AddressOctets> addresses = ResolveName(name);
  EndSocketLayer();
  return addresses;
}
