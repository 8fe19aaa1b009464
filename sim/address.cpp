/*
 * Parses and formats dotted-decimal IPv4 texts and checks a new static address, netmask and
 * gateway. Addresses become 32-bit values with the first octet highest, so subnet tests reduce to
 * masking. Contiguity of the netmask is checked first, then each of the address and gateway for a
 * non-host range or the subnet's network or broadcast address, and last whether the gateway lies
 * in the address's subnet. Only the first problem found is reported.
 */
#include "sim/address.h"

#include <cstdio>

std::optional<Ipv4> ParseIpv4(std::string_view text) {
  Ipv4 address{};
  size_t at = 0;
  for (int octet = 0; octet < 4; ++octet) {
    if (octet > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    int value = 0;
    int digits = 0;
    // Reading stops after four digits, so "1234" is refused below and a long run of digits cannot
    // overflow value.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    // Leading zeros are accepted: "010" gives 10.
    if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
    address[octet] = static_cast<uint8_t>(value);
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

std::string FormatIpv4(const Ipv4& address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
  return text;
}

namespace {

uint32_t Value(const Ipv4& address) {
  return uint32_t(address[0]) << 24 | uint32_t(address[1]) << 16 | uint32_t(address[2]) << 8 |
         address[3];
}

// The range that holds the address when it is no unicast host's.
const char* NonHostRange(const Ipv4& address) {
  if (address[0] == 0) return "0.0.0.0/8";
  if (address[0] == 127) return "127.0.0.0/8 (loopback)";
  if (address[0] >= 240) return "240.0.0.0/4 (reserved)";
  if (address[0] >= 224) return "224.0.0.0/4 (multicast)";
  return nullptr;
}

std::optional<std::string> HostProblem(const char* field, const Ipv4& address, uint32_t mask) {
  const std::string named = std::string(field) + " " + FormatIpv4(address);
  if (const char* range = NonHostRange(address))
    return named + " is no host address: it lies in " + range;
  // A /31 has no network or broadcast address, and a /32 only the one address.
  const uint32_t host = Value(address) & ~mask;
  if (~mask > 1 && (host == 0 || host == ~mask))
    return named + " is the " + (host == 0 ? "network" : "broadcast") +
           " address of its subnet, no host's";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> StaticAddressProblem(const Ipv4& ip, const Ipv4& netmask,
                                                const Ipv4& gateway) {
  const uint32_t mask = Value(netmask);
  // A netmask is its leading ones: the zeros below them, plus one, are a power of two.
  if (mask == 0 || (~mask & (~mask + 1)) != 0)
    return "netmask " + FormatIpv4(netmask) + " is no subnet's netmask";
  if (auto problem = HostProblem("address", ip, mask)) return problem;
  if (auto problem = HostProblem("gateway", gateway, mask)) return problem;
  if ((Value(gateway) & mask) != (Value(ip) & mask))
    return "gateway " + FormatIpv4(gateway) + " is outside the subnet of address " + FormatIpv4(ip);
  return std::nullopt;
}
