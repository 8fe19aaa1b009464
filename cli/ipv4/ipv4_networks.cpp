/*
 * Does IPv4 network arithmetic by turning the four octets into one big-endian 32-bit number,
 * masking it by the prefix and turning it back. Parsing, host lists, sweep targets and range
 * checks all work through ToNumber, FromNumber and MaskOfPrefix. Every network these functions
 * build has its host bits cleared, which NetworkHolds relies on when it compares against
 * network.network.
 */
#include "cli/ipv4/ipv4_networks.h"

#include <algorithm>
#include <cstdlib>

#include "net/address_text.h"
#include "net/protocol.h"

namespace {

uint32_t ToNumber(const AddressOctets& address) {
  return uint32_t(address[0]) << 24 | uint32_t(address[1]) << 16 | uint32_t(address[2]) << 8 |
         address[3];
}

AddressOctets FromNumber(uint32_t number) {
  return {uint8_t(number >> 24), uint8_t(number >> 16), uint8_t(number >> 8), uint8_t(number)};
}

uint32_t MaskOfPrefix(int prefix) {
  // Prefix 0 needs its own case, because shifting a 32-bit value by 32 is undefined; prefix 24
  // gives 0xFFFFFF00.
  return prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
}

int LeadingOnes(uint32_t mask) {
  int count = 0;
  while (count < 32 && (mask & (uint32_t(1) << (31 - count)))) ++count;
  return count;
}

}  // namespace

std::optional<Ipv4Network> ParseNetwork(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string prefixText = text.substr(slash + 1);
  // One or two digits only: "/08" gives 8, while "/033" and "/-1" are refused.
  if (prefixText.empty() || prefixText.size() > 2 ||
      prefixText.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int prefix = std::atoi(prefixText.c_str());
  AddressOctets address;
  if (prefix > 32 || !ParseAddressText(text.substr(0, slash).c_str(), address.data()))
    return std::nullopt;
  return Ipv4Network{FromNumber(ToNumber(address) & MaskOfPrefix(prefix)), prefix};
}

Ipv4Network NetworkOf(const AddressOctets& address, const AddressOctets& netmask) {
  const int prefix = LeadingOnes(ToNumber(netmask));
  return {FromNumber(ToNumber(address) & MaskOfPrefix(prefix)), prefix};
}

AddressOctets MaskOf(const Ipv4Network& network) {
  return FromNumber(MaskOfPrefix(network.prefix));
}

bool NetworkHolds(const Ipv4Network& network, const AddressOctets& address) {
  // Works only because network.network has its host bits zero.
  return (ToNumber(address) & MaskOfPrefix(network.prefix)) == ToNumber(network.network);
}

AddressOctets BroadcastAddress(const Ipv4Network& network) {
  return FromNumber(ToNumber(network.network) | ~MaskOfPrefix(network.prefix));
}

std::vector<AddressOctets> HostAddresses(const Ipv4Network& network) {
  const uint32_t first = ToNumber(network.network);
  const uint32_t last = ToNumber(BroadcastAddress(network));
  std::vector<AddressOctets> hosts;
  if (network.prefix >= 31) {
    for (uint64_t n = first; n <= last; ++n) hosts.push_back(FromNumber(uint32_t(n)));
    return hosts;
  }
  // Room for every address between the network and broadcast addresses: 254 for a /24.
  hosts.reserve(last - first - 1);
  for (uint32_t n = first + 1; n < last; ++n) hosts.push_back(FromNumber(n));
  return hosts;
}

std::vector<AddressOctets> SweepTargets(const Ipv4Network& network,
                                        const std::vector<LocalInterface>& locals) {
  std::vector<AddressOctets> leftOut;
  for (const LocalInterface& local : locals) {
    leftOut.push_back(local.address);
    const Ipv4Network subnet = NetworkOf(local.address, local.netmask);
    // Each local subnet's own address, network address and broadcast address are collected.
    if (subnet.prefix < 31) {  // a /31 and a /32 have no network or broadcast address
      leftOut.push_back(subnet.network);
      leftOut.push_back(BroadcastAddress(subnet));
    }
  }
  std::vector<AddressOctets> hosts = HostAddresses(network);
  hosts.erase(std::remove_if(hosts.begin(), hosts.end(),
                             [&](const AddressOctets& host) {
                               return std::find(leftOut.begin(), leftOut.end(), host) !=
                                      leftOut.end();
                             }),
              hosts.end());
  return hosts;
}

std::optional<std::string> NonUnicastRange(const Ipv4Network& network) {
  static const struct {
    Ipv4Network range;
    const char* what;
  } kRanges[] = {{{{0, 0, 0, 0}, 8}, "this network"},
                 {{{127, 0, 0, 0}, 8}, "loopback"},
                 {{{224, 0, 0, 0}, 4}, "multicast"},
                 {{{240, 0, 0, 0}, 4}, "reserved"}};
  for (const auto& reserved : kRanges) {
    // Two networks overlap when the wider one holds the other's first address.
    const bool overlaps = reserved.range.prefix <= network.prefix
                              ? NetworkHolds(reserved.range, network.network)
                              : NetworkHolds(network, reserved.range.network);
    if (overlaps) return NetworkText(reserved.range) + " (" + reserved.what + ")";
  }
  return std::nullopt;
}

std::string NetworkText(const Ipv4Network& network) {
  return AddressString(network.network) + "/" + std::to_string(network.prefix);
}

std::string AddressString(const AddressOctets& address) {
  // kAddressTextSize is the buffer size that FormatAddressText writes into.
  char text[kAddressTextSize];
  FormatAddressText(address.data(), text);
  return text;
}
