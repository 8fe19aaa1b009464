/*
 * Lists the host's IPv4 addresses from GetAdaptersInfo through VisitAdaptersInfo, which hands the
 * callback the head of the adapter list. It also finds a route's source address with a connected
 * UDP socket that sends nothing. Only addresses that parse and that CanStandForHost accepts are
 * kept. Winsock is started and cleaned up within the lookup itself.
 */
#include <winsock.h>

#include <cstring>

#include "cli/local_interfaces.h"
#include "net/adapters_info_win32.h"
#include "net/address_text.h"
#include "net/protocol.h"

std::vector<LocalInterface> LocalInterfaces() {
  std::vector<LocalInterface> found;
  // The list is walked inside the callback, while the data VisitAdaptersInfo hands over is still
  // available to it.
  VisitAdaptersInfo([&](const IP_ADAPTER_INFO* first) {
    for (const IP_ADAPTER_INFO* adapter = first; adapter; adapter = adapter->Next) {
      // Each adapter may carry several address and mask pairs; each one that passes becomes its
      // own entry.
      for (const IP_ADDR_STRING* entry = &adapter->IpAddressList; entry; entry = entry->Next) {
        LocalInterface local;
        // The adapter's description, rather than any interface name, is what gets stored as the
        // name.
        local.name = adapter->Description;
        // An entry is skipped when its address or mask text does not parse, or when
        // CanStandForHost rejects the address.
        if (!ParseAddressText(entry->IpAddress.String, local.address.data()) ||
            !ParseAddressText(entry->IpMask.String, local.netmask.data()) ||
            !CanStandForHost(local.address))
          continue;
        found.push_back(local);
      }
    }
  });
  return found;
}

std::optional<AddressOctets> RouteSourceFor(const AddressOctets& destination) {
  // Counted by the system: this start and its cleanup leave an open endpoint as it was.
  WSADATA socketLayer;
  // Asks for Winsock version 1.1. When the start fails, there is nothing to clean up, so the
  // function returns at once.
  if (WSAStartup(0x0101, &socketLayer) != 0) return std::nullopt;
  std::optional<AddressOctets> chosen;
  const SOCKET probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe != INVALID_SOCKET) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(kAdapterPort);
    std::memcpy(&to.sin_addr, destination.data(), 4);
    sockaddr_in source;
    std::memset(&source, 0, sizeof source);
    int length = sizeof source;
    if (connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&source), &length) == 0) {
      AddressOctets octets;
      std::memcpy(octets.data(), &source.sin_addr, 4);
      if (CanStandForHost(octets)) chosen = octets;
    }
    closesocket(probe);
  }
  // Pairs the successful WSAStartup on every later path, whether or not a socket was made.
  WSACleanup();
  return chosen;
}
