/*
 * Checks the static address, netmask and gateway texts in a fixed order and stops at the first
 * failure with its message. All three texts are parsed first, then the address is checked as a
 * host, then the netmask for contiguity, then the gateway as a host and as inside the subnet. On
 * an error, `settings` may be partly filled.
 */
#include "cli/static_checks.h"

#include "cli/ipv4_networks.h"
#include "net/address_text.h"

namespace {

std::optional<std::string> ParseField(const char* option, const std::string& text,
                                      AddressOctets& octets) {
  // ParseAddressText returns true on success, and then the octets are written.
  if (ParseAddressText(text.c_str(), octets.data())) return std::nullopt;
  return std::string(option) + " '" + text + "' is not an IPv4 address";
}

std::optional<std::string> HostAddressError(const char* field, const AddressOctets& address) {
  // The address is tested as a /32 network. A returned range name means it is not unicast.
  const auto range = NonUnicastRange({address, 32});
  if (!range) return std::nullopt;
  return std::string(field) + " " + AddressString(address) + " is no host address: it lies in " +
         *range;
}

}  // namespace

std::optional<std::string> CheckStaticSettings(const std::string& ip, const std::string& netmask,
                                               const std::string& gateway,
                                               StaticSettings& settings) {
  if (auto error = ParseField("--ip", ip, settings.ip)) return error;
  if (auto error = ParseField("--netmask", netmask, settings.netmask)) return error;
  if (auto error = ParseField("--gateway", gateway, settings.gateway)) return error;
  if (auto error = HostAddressError("address", settings.ip)) return error;
  // The subnet is built from the new address and netmask, which the gateway test below depends on.
  const Ipv4Network subnet = NetworkOf(settings.ip, settings.netmask);
  // A netmask is its leading ones: any one after a zero makes it no netmask.
  if (MaskOf(subnet) != settings.netmask)
    return "netmask " + AddressString(settings.netmask) +
           " is not contiguous: its ones must all come before its zeros";
  if (auto error = HostAddressError("gateway", settings.gateway)) return error;
  // The gateway must lie in the new subnet, not in the adapter's current one.
  if (!NetworkHolds(subnet, settings.gateway))
    return "gateway " + AddressString(settings.gateway) + " is outside " + NetworkText(subnet);
  return std::nullopt;
}
