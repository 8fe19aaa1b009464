#pragma once
// The values that the device link's exchanges take and return: this instance's tag, an adapter
// as a search reply describes it, the credentials of a login and the settings of a static address.

#include <array>
#include <cstdint>
#include <string>

#include "net/protocol.h"

using ClientTagBytes = std::array<uint8_t, kTagSize>;
// The first six bytes of a DeviceTag: they never change, whatever the adapter's name and address.
using AdapterIdentity = std::array<uint8_t, 6>;

// One adapter as its search reply describes it.
struct FoundAdapter {
  std::string name;
  std::string ip;  // the DeviceTag's last four bytes as text
  std::string netmask;
  std::string gateway;
  bool dhcpClient = false;  // the reply's DHCP flag is '1'; any other byte is a static address
  AdapterIdentity identity{};
  std::string localAddress;  // the local address whose search heard it; empty when not told
};

// The DeviceTag that requests for the adapter carry: its identity, then its address's octets.
std::array<uint8_t, kTagSize> DeviceTagOf(const FoundAdapter& adapter);
AdapterIdentity IdentityOf(const uint8_t deviceTag[kTagSize]);

struct Credentials {
  char userName[kCredentialChars + 1] = {};
  char password[kCredentialChars + 1] = {};
};

struct PendingSettings {
  char newIp[kAddressTextSize] = {};
  char newNetmask[kAddressTextSize] = {};
  char newGateway[kAddressTextSize] = {};
};

// Bounded copy into a fixed text field: at most size - 1 characters and always a zero.
void CopyText(char* field, int size, const char* text);
template <int N>
void CopyText(char (&field)[N], const char* text) {
  CopyText(field, N, text);
}
