/*
 * Checks the dhcp-free static settings in layers. CheckStaticSettings parses the three texts and
 * refuses anything no adapter could hold. CheckAgainstHost and CheckAddressIsFree report what
 * --force may override. MoveTheHolderFirstText turns an address conflict into ready-to-run
 * commands. Each check returns the first reason it finds, or nothing when every test passes.
 */
#include "cli/device/static_checks.h"

#include <algorithm>

#include "cli/command_line/address_argument.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/adapters/found_adapters.h"

namespace {

std::optional<std::string> HostAddressError(const char* field, const AddressOctets& address) {
  // The address is tested as a /32, so any reserved range that holds it yields the range's text.
  const auto range = NonUnicastRange({address, 32});
  if (!range) return std::nullopt;
  return std::string(field) + " " + AddressString(address) + " is no host address: it lies in " +
         *range;
}

// A /31 has no network or broadcast address, and a /32 only the one address.
std::optional<std::string> SubnetEdgeError(const char* field, const AddressOctets& address,
                                           const Ipv4Network& subnet) {
  // A prefix of 31 or 32 has no network or broadcast address to exclude, so it passes unchanged.
  if (subnet.prefix >= 31) return std::nullopt;
  const char* edge = address == subnet.network             ? "network"
                     : address == BroadcastAddress(subnet) ? "broadcast"
                                                           : nullptr;
  if (!edge) return std::nullopt;
  return std::string(field) + " " + AddressString(address) + " is the " + edge + " address of " +
         NetworkText(subnet) + ", no host's";
}

}  // namespace

std::optional<std::string> CheckStaticSettings(const std::string& ip, const std::string& netmask,
                                               const std::string& gateway,
                                               StaticSettings& settings) {
  // The fields are parsed in order, address, netmask, gateway, and the first unreadable one is the
  // only one reported.
  if (auto error = ReadAddressArgument("--ip", ip, settings.ip)) return error;
  if (auto error = ReadNetmaskArgument("--netmask", netmask, settings.netmask)) return error;
  if (auto error = ReadAddressArgument("--gateway", gateway, settings.gateway)) return error;
  if (auto error = HostAddressError("address", settings.ip)) return error;
  // The address is checked as a host address before the subnet is derived from it, so that error
  // wins over any netmask error.
  const Ipv4Network subnet = NetworkOf(settings.ip, settings.netmask);
  // A netmask is its leading ones: any one after a zero makes it no netmask.
  if (MaskOf(subnet) != settings.netmask)
    return "netmask " + AddressString(settings.netmask) +
           " is not contiguous: its ones must all come before its zeros";
  if (subnet.prefix == 0)
    return std::string(
        "netmask 0.0.0.0 is no subnet's: every address would be on the adapter's "
        "own link");
  if (auto error = SubnetEdgeError("address", settings.ip, subnet)) return error;
  if (auto error = HostAddressError("gateway", settings.gateway)) return error;
  // The gateway is first tested as a host address, then for membership in the new subnet, then
  // against that subnet's edges.
  if (!NetworkHolds(subnet, settings.gateway))
    return "gateway " + AddressString(settings.gateway) + " is outside " + NetworkText(subnet);
  if (auto error = SubnetEdgeError("gateway", settings.gateway, subnet)) return error;
  return std::nullopt;
}

std::optional<std::string> CheckAgainstHost(const StaticSettings& settings,
                                            const std::vector<AddressOctets>& hostAddresses) {
  // These checks compare exact addresses only; the host list is searched for the new address and
  // nothing else.
  if (settings.gateway == settings.ip)
    return "gateway " + AddressString(settings.gateway) +
           " is the new address itself: the adapter would reach no other network";
  if (std::find(hostAddresses.begin(), hostAddresses.end(), settings.ip) != hostAddresses.end())
    return "address " + AddressString(settings.ip) + " is this host's";
  return std::nullopt;
}

std::optional<std::string> CheckAddressIsFree(const AddressOctets& ip,
                                              const std::array<uint8_t, 6>& identity,
                                              const FoundAdapters& answering) {
  const std::string address = AddressString(ip);
  for (const FoundAdapter& adapter : answering)
    if (adapter.ip == address && adapter.identity != identity)
      return "address " + address + " is taken: the adapter " + IdentityText(adapter.identity) +
             " answers at it";
  return std::nullopt;
}

std::string MoveTheHolderFirstText(const FoundAdapter& mover, const FoundAdapters& answering,
                                   const PendingSettings& settings, bool forced) {
  const std::string ip = settings.newIp;
  // The placeholder stays when no other adapter answers at the address; when several do, the last
  // one found is named.
  std::string holder = "IDENTITY";
  for (const FoundAdapter& adapter : answering)
    if (adapter.ip == ip && adapter.identity != mover.identity)
      holder = IdentityText(adapter.identity);
  const std::string rest =
      std::string(" --netmask ") + settings.newNetmask + " --gateway " + settings.newGateway;
  const std::string moveHolder = "dunmere-cli static " + holder + " --ip <a free address>" + rest;
  // Forced, the text explains how to separate the two adapters afterwards. Otherwise it orders the
  // commands: move the holder away, then give the address to the mover with the same netmask and
  // gateway.
  if (forced)
    return "Afterwards both answer at " + ip +
           ": a command by that address reaches only the first to answer, and one by either "
           "identity refuses. To part them, take " +
           IdentityText(mover.identity) + " off the LAN, run " + moveHolder + ", and put it back";
  return "to give " + ip + " to " + IdentityText(mover.identity) + ", move " + holder +
         " first: " + moveHolder + ", then dunmere-cli static " + IdentityText(mover.identity) +
         " --ip " + ip + rest;
}
