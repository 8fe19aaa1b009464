/*
 * Judges an adapter's claimed IPv4 address against this host's interface subnets and against the
 * link-local and private ranges. AddressConcern gives the reason text. PageRefusal and
 * ClaimedAddressWarning build on it and on OnLocalSubnet, and ClaimWarningLines caps how many
 * warnings reach stderr.
 */
#include "cli/adapters/address_claims.h"

#include <algorithm>

#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"
#include "net/address_text.h"

namespace {

const Ipv4Network kLinkLocal = {{169, 254, 0, 0}, 16};
const Ipv4Network kPrivateRanges[] = {
    {{10, 0, 0, 0}, 8}, {{172, 16, 0, 0}, 12}, {{192, 168, 0, 0}, 16}};

}  // namespace

// Each interface's subnet comes from its own address and netmask; an empty list holds no address.
bool OnLocalSubnet(const AddressOctets& address, const std::vector<LocalInterface>& locals) {
  return std::any_of(locals.begin(), locals.end(), [&address](const LocalInterface& local) {
    return NetworkHolds(NetworkOf(local.address, local.netmask), address);
  });
}

std::optional<std::string> AddressConcern(const AddressOctets& address,
                                          const std::vector<LocalInterface>& locals) {
  if (NetworkHolds(kLinkLocal, address))
    return std::string(
        "a link-local address (169.254.0.0/16): an adapter that found no DHCP "
        "server, or a host posing as one");
  if (OnLocalSubnet(address, locals)) return std::nullopt;
  for (const Ipv4Network& range : kPrivateRanges)
    if (NetworkHolds(range, address)) return std::nullopt;
  return std::string(
      "on no subnet of this host and in no private range (10.0.0.0/8, "
      "172.16.0.0/12, 192.168.0.0/16): adapters are on the LAN, so likely a host "
      "posing as one");
}

std::optional<std::string> PageRefusal(const AddressOctets& address,
                                       const std::vector<LocalInterface>& locals) {
  if (OnLocalSubnet(address, locals)) return std::nullopt;
  return AddressConcern(address, locals);
}

std::optional<std::string> ClaimedAddressWarning(const FoundAdapter& adapter,
                                                 const std::vector<LocalInterface>& locals) {
  AddressOctets address;
  // An address that does not parse gets no warning.
  if (!ParseAddressText(adapter.ip.c_str(), address.data())) return std::nullopt;
  const auto concern = AddressConcern(address, locals);
  if (!concern) return std::nullopt;
  // The suffix about open is added on exactly the condition under which PageRefusal refuses.
  return QuotedText(adapter.name) + " (" + IdentityText(adapter.identity) + ") answers at " +
         adapter.ip + ", " + *concern +
         (OnLocalSubnet(address, locals) ? "" : "; open does not go to its page");
}

std::vector<std::string> ClaimWarningLines(
    const std::vector<std::optional<std::string>>& warnings) {
  std::vector<std::string> lines;
  size_t more = 0;
  for (const std::optional<std::string>& warning : warnings) {
    if (!warning) continue;
    // Empty entries are skipped and not counted. For example, 20 warnings give 16 lines plus one
    // line saying 4 more.
    if (lines.size() < kClaimWarningLines)
      lines.push_back(*warning);
    else
      ++more;
  }
  if (more > 0)
    lines.push_back(std::to_string(more) + " more adapters answer at such addresses (--json " +
                    "names each)");
  return lines;
}
