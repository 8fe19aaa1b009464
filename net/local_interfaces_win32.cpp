/*
 * Fills the interface list from the adapters-info chain that VisitAdaptersInfo hands to its
 * callback.
 */
#include "net/adapters_info_win32.h"
#include "net/local_interfaces.h"

std::vector<LocalInterface> LocalInterfaces() {
  std::vector<LocalInterface> found;
  VisitAdaptersInfo([&](const IP_ADAPTER_INFO* first) { found = InterfacesInChain(first); });
  return found;
}
