#pragma once
// IPv4 addresses of the simulated adapters and their dotted-decimal texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Ipv4 = std::array<uint8_t, 4>;  // first octet first, as on the wire

// Strict dotted decimal: four numbers 0 to 255, digits only, at most three digits each.
std::optional<Ipv4> ParseIpv4(std::string_view text);

// "%d.%d.%d.%d", each octet unsigned.
std::string FormatIpv4(const Ipv4& address);

// Why an adapter refuses these as its new static address, netmask and gateway (as the CLI's
// checks do): an address or gateway in 0.0.0.0/8, 127.0.0.0/8, 224.0.0.0/4 or 240.0.0.0/4, or
// the network or broadcast address of the new subnet; a netmask that is 0.0.0.0 or not
// contiguous; a gateway outside the new subnet. Nothing when it takes them.
std::optional<std::string> StaticAddressProblem(const Ipv4& ip, const Ipv4& netmask,
                                                const Ipv4& gateway);
