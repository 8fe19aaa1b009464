#pragma once
// The address that an adapter's reply claims, weighed against this host's subnets. Adapters
// are on the LAN: one on a subnet of this host, or at a private address (10/8, 172.16/12,
// 192.168/16) behind a router of the LAN. A reply that claims a public address on no subnet of
// this host comes from a host posing as an adapter, or an adapter set up oddly; one that claims
// a link-local address (169.254/16) from an adapter that found no DHCP server, or such a host.
// Such adapters are still listed, since a real one may be there, but warned of; open goes to
// their page only when the address is on a subnet of this host.

#include <optional>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "net/local_interfaces.h"

// True when the address lies in the subnet of one of the interfaces.
bool OnLocalSubnet(const AddressOctets& address, const std::vector<LocalInterface>& locals);

// What is odd about the address, such as "a link-local address (169.254.0.0/16): an adapter
// that found no DHCP server, or a host posing as one"; nothing for an address on a subnet of
// this host or in a private range. A link-local address is named even on a subnet of this host.
std::optional<std::string> AddressConcern(const AddressOctets& address,
                                          const std::vector<LocalInterface>& locals);

// Why open does not go to the page at the address: it has a concern and lies on no subnet of
// this host. Nothing when open may go there.
std::optional<std::string> PageRefusal(const AddressOctets& address,
                                       const std::vector<LocalInterface>& locals);

// The warning of an adapter whose claimed address has a concern, for stderr and the JSON.
std::optional<std::string> ClaimedAddressWarning(const FoundAdapter& adapter,
                                                 const std::vector<LocalInterface>& locals);

// A host answering with thousands of public addresses would fill stderr: the warnings, at most
// kClaimWarningLines of them, then a line with the count of the rest.
constexpr size_t kClaimWarningLines = 16;
std::vector<std::string> ClaimWarningLines(const std::vector<std::optional<std::string>>& warnings);
