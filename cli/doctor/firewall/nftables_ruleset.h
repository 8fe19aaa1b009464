#pragma once
// What a Linux host's nftables ruleset does with the adapters' replies: IPv4 UDP datagrams to
// port 13579 that arrive on an interface other than loopback, each new to connection tracking.
// Read from the text of `nft list ruleset`, simply: the base chains on the prerouting, input and
// ingress hooks of the ip, inet and netdev tables, their policies, jumps and gotos, and rules that
// match on the UDP destination port (a number, a range or an anonymous set), the layer 4
// protocol, IPv4 or IPv6, the loopback interface and the connection state (also as a verdict
// map). A rule that matches on anything else may or may not match; where the ruleset's verdict
// then depends on it, the reading cannot tell.

#include <string>

#include "cli/doctor/firewall/firewall.h"

// kAllows, kDrops or kCannotTell, with what decided it; no commands.
FirewallFinding ReadNftablesRuleset(const std::string& listing);
