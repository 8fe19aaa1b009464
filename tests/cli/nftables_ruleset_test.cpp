// What doctor reads from `nft list ruleset`: whether the adapters' replies (new inbound IPv4
// UDP datagrams to port 13579, not on loopback) are accepted, dropped, or beyond the reading.
#include "cli/doctor/firewall/nftables_ruleset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An inet filter table whose input chain has the policy and rules given, as nft prints it.
std::string InputChain(const std::string& policy, const std::string& rules) {
  // The tabs and line ends follow nft's printing, with one tab before the chain and two before its
  // type line. The rules string is appended as given, so it must carry its own two tabs and a
  // final line end for each rule.
  return "table inet filter {\n"
         "\tchain input {\n"
         "\t\ttype filter hook input priority filter; policy " +
         policy + ";\n" + rules +
         "\t}\n"
         "}\n";
}

// None of these rules names UDP port 13579. Established and related state does not fit a new
// datagram, and the others are loopback, TCP or ICMPv6. Under policy drop, the chain's policy
// therefore decides, as the "nothing for the port" case expects.
const std::string kWorkstation =  // a usual desktop ruleset: established, loopback, ssh
    "\t\tct state established,related accept\n"
    "\t\tct state invalid drop\n"
    "\t\tiif \"lo\" accept\n"
    "\t\ttcp dport 22 accept\n"
    "\t\tmeta l4proto ipv6-icmp accept\n";

// Each case pairs a listing with the verdict and a fragment of the explanation that must appear.
// The cases run through sets, ranges, negation, unknown matches, logs, conntrack state, verdict
// maps, jumps, gotos, other tables and other hooks.
TEST(NftablesRuleset, VerdictOnTheRepliesWithWhatDecidedIt) {
  const struct {
    const char* ruleset;
    // The whole of nft's output; an empty listing counts as no ruleset, which allows the replies.
    std::string listing;
    // kCannotTell is kept for rules the reading cannot settle, such as a named set (@lan_ports)
    // whose elements it does not weigh, or a jump to a chain the listing lacks.
    FirewallVerdict verdict;
    // Only a fragment, so a short word such as "accepts" is enough where another case spells out
    // the whole sentence.
    std::string said;
  } cases[] = {
      {"nothing listed", "", FirewallVerdict::kAllows,
       "the nftables ruleset accepts inbound UDP to port 13579"},
      {"policy accept, no rule", InputChain("accept", ""), FirewallVerdict::kAllows, "accepts"},
      {"policy drop, nothing for the port", InputChain("drop", kWorkstation),
       FirewallVerdict::kDrops,
       "the nftables ruleset drops inbound UDP to port 13579: the policy drop of the chain input "
       "of table inet filter"},
      {"policy drop, the port accepted",
       InputChain("drop", kWorkstation + "\t\tudp dport 13579 accept\n"), FirewallVerdict::kAllows,
       "accepts"},
      {"the port in an anonymous set",
       InputChain("drop", "\t\tudp dport { 5353, 13579 } counter packets 3 bytes 120 accept\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"the port in a range", InputChain("drop", "\t\tudp dport 13000-14000 accept\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"transport port with the protocols as a set",
       InputChain("drop", "\t\tmeta l4proto { tcp, udp } th dport 13579 accept\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"other ports only", InputChain("drop", "\t\tudp dport { 53, 5353 } accept\n"),
       FirewallVerdict::kDrops, "policy drop"},
      {"the port dropped by a rule",
       InputChain("accept", "\t\tudp dport 13579 drop comment \"no adapters here\"\n"),
       FirewallVerdict::kDrops,
       "drops inbound UDP to port 13579: the rule \"udp dport 13579 drop comment \"no adapters "
       "here\"\" in chain input of table inet filter"},
      {"rejected",
       InputChain("accept", "\t\tmeta l4proto udp reject with icmpx admin-prohibited\n"),
       FirewallVerdict::kDrops, "reject"},
      {"every port but this one dropped", InputChain("accept", "\t\tudp dport != 13579 drop\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"a rule on the source address",
       InputChain("drop", "\t\tip saddr 10.0.0.0/8 udp dport 13579 accept\n"),
       FirewallVerdict::kCannotTell,
       "cannot tell whether the nftables ruleset accepts inbound UDP to port 13579: the rule \"ip "
       "saddr 10.0.0.0/8 udp dport 13579 accept\" in chain input of table inet filter may or may "
       "not match them"},
      {"an unknown rule the port's rule overrides anyway",
       InputChain("drop", "\t\tudp dport 13579 accept\n\t\tip saddr 10.0.0.0/8 drop\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"an unknown rule that ends as the policy does",
       InputChain("drop", "\t\tfib daddr type broadcast drop\n"), FirewallVerdict::kDrops,
       "drops inbound UDP"},
      {"a logged drop", InputChain("accept", "\t\tlog prefix \"in: \" level info drop\n"),
       FirewallVerdict::kDrops, "log prefix"},
      {"a log without verdict", InputChain("accept", "\t\tlog prefix \"in: \"\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"new connections dropped by state", InputChain("accept", "\t\tct state new drop\n"),
       FirewallVerdict::kDrops, "ct state new"},
      {"a verdict map on the state without new",
       InputChain("drop",
                  "\t\tct state vmap { invalid : drop, established : accept, related : accept }\n"),
       FirewallVerdict::kDrops, "policy drop"},
      {"a verdict map that accepts new connections",
       InputChain("drop", "\t\tct state vmap { invalid : drop, new : accept }\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"IPv6 only", InputChain("accept", "\t\tmeta nfproto ipv6 drop\n\t\tip6 nexthdr udp drop\n"),
       FirewallVerdict::kAllows, "accepts"},
      {"a jump to a chain that drops the port",
       "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy "
       "accept;\n\t\tjump lan\n\t}\n\n\tchain lan {\n\t\tudp dport 13579 drop\n\t}\n}\n",
       FirewallVerdict::kDrops, "in chain lan of table inet filter"},
      {"a jump that returns, then the policy",
       "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy "
       "drop;\n\t\tjump lan\n\t}\n\n\tchain lan {\n\t\ttcp dport 22 accept\n\t\treturn\n\t}\n}\n",
       FirewallVerdict::kDrops, "policy drop of the chain input"},
      {"a goto to a chain that accepts the port",
       "table ip f {\n\tchain in {\n\t\ttype filter hook input priority 0; policy drop;\n"
       "\t\tmeta l4proto udp goto udp_in\n\t}\n\n\tchain udp_in {\n\t\tudp dport 13579 accept\n"
       "\t}\n}\n",
       FirewallVerdict::kAllows, "accepts"},
      {"a goto does not come back: the end of its chain is the policy's",
       "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy "
       "accept;\n\t\tudp dport 13579 goto x\n\t\tdrop\n\t}\n\n\tchain x {\n\t}\n}\n",
       FirewallVerdict::kAllows, "accepts"},
      {"a jump to a chain the listing lacks", InputChain("accept", "\t\tjump nowhere\n"),
       FirewallVerdict::kCannotTell, "jump nowhere"},
      {"a second table that drops",
       InputChain("accept", "\t\tudp dport 13579 accept\n") +
           "table ip raw {\n\tchain pre {\n\t\ttype filter hook prerouting priority raw; policy "
           "drop;\n\t}\n}\n",
       FirewallVerdict::kDrops, "the policy drop of the chain pre of table ip raw"},
      {"chains the replies do not pass",
       "table inet filter {\n\tchain output {\n\t\ttype filter hook output priority filter; "
       "policy drop;\n\t}\n}\ntable ip6 filter {\n\tchain input {\n\t\ttype filter hook input "
       "priority filter; policy drop;\n\t}\n}\n",
       FirewallVerdict::kAllows, "accepts"},
      {"an ingress chain that drops",
       "table netdev edge {\n\tchain in {\n\t\ttype filter hook ingress devices = { eth0 } "
       "priority -500; policy accept;\n\t\tudp dport 13579 drop\n\t}\n}\n",
       FirewallVerdict::kDrops, "chain in of table netdev edge"},
      {"a named set, and its block in the table",
       "table inet filter {\n\tset lan_ports {\n\t\ttype inet_service\n\t\telements = { 13579 "
       "}\n\t}\n\n\tchain input {\n\t\ttype filter hook input priority filter; policy drop;\n"
       "\t\tudp dport @lan_ports accept\n\t}\n}\n",
       FirewallVerdict::kCannotTell, "udp dport @lan_ports accept"},
      {"an anonymous set over three lines",
       InputChain("drop", "\t\tudp dport { 53,\n\t\t\t     5353,\n\t\t\t     13579 } accept\n"),
       FirewallVerdict::kAllows, "accepts"},
  };
  // A rule with an unreadable match gives kCannotTell only when the replies' fate hangs on it. A
  // source-address accept under policy drop is undecided. An unknown drop under policy drop
  // changes nothing, and neither does one placed after the port's own accept.
  for (const auto& c : cases) {
    // A goto does not return. In the goto case the empty chain x ends the path at the input
    // chain's policy accept, so the drop after the goto is never reached. A log without a verdict
    // passes the datagram on, while a logged drop or "ct state new drop" stops it.
    const FirewallFinding finding = ReadNftablesRuleset(c.listing);
    // Only chains on the replies' path count. An output chain and an ip6 table, both with policy
    // drop, leave them allowed. A prerouting chain in a second table, or a netdev ingress chain,
    // can still drop them.
    EXPECT_EQ(finding.verdict, c.verdict) << c.ruleset << ": " << finding.said;
    // Matched with find because said holds only part of the text; said is also streamed so that a
    // failed check shows the explanation in full.
    EXPECT_NE(finding.said.find(c.said), std::string::npos) << c.ruleset << ": " << finding.said;
    // Only a drop has a fix, which the next test reads.
    EXPECT_EQ(finding.allowCommands.empty(), c.verdict != FirewallVerdict::kDrops) << c.ruleset;
  }
}

// The ruleset as nft -a lists it: each rule ends with its handle, which changes no verdict and
// makes the fix exact: the rule to remove, or the accept rule to insert before it. A policy drop
// takes an accept rule at the chain's end; a rule without a listed handle, one at the top.
TEST(NftablesRuleset, TheFixForWhatDropsTheRepliesNamesItsTableChainAndHandle) {
  // Every accept command ends with this text; the leading space joins it to the table, chain and
  // position written before it.
  const std::string accept = " udp dport 13579 accept";
  const struct {
    const char* ruleset;
    // As nft -a prints it, with "# handle N" after tables, chains and rules. The rule's handle is
    // taken as 7, the one at the line's end, not the "# handle 2" inside its quoted comment, which
    // stays in the quoted rule text. The set spread over two lines carries its handle only after
    // its last line.
    std::string listing;
    // The part of said that names what drops: a rule by its text without the handle, a policy by
    // its chain and table.
    std::string said;
    // Compared whole, order included. For a rule with a handle, the removal comes first and the
    // insertion at its position second. Table, chain and handle come from where the rule sits,
    // even in a chain reached by a jump, as lan handle 11 shows.
    std::vector<FirewallCommand> fix;
  } cases[] = {
      {"a rule with its handle",
       "table inet filter { # handle 3\n\tchain input { # handle 1\n\t\ttype filter hook input "
       "priority filter; policy accept;\n\t\tct state established,related accept # handle 4\n"
       "\t\tudp dport 13579 drop comment \"no # handle 2\" # handle 7\n\t}\n}\n",
       "the rule \"udp dport 13579 drop comment \"no # handle 2\"\" in chain input of table inet "
       "filter",
       {{"sudo nft delete rule inet filter input handle 7", "remove that rule"},
        {"sudo nft insert rule inet filter input position 7" + accept, "accept them before it"}}},
      {"the policy, rules with handles",
       "table ip fw { # handle 9\n\tchain in { # handle 1\n\t\ttype filter hook input priority "
       "0; policy drop;\n\t\ttcp dport 22 accept # handle 2\n\t\tudp dport { 53,\n\t\t\t     "
       "5353 } accept # handle 3\n\t}\n}\n",
       "the policy drop of the chain in of table ip fw",
       {{"sudo nft add rule ip fw in" + accept, "accept them before the chain's policy"}}},
      {"a rule in a chain jumped to",
       "table inet filter { # handle 3\n\tchain input { # handle 1\n\t\ttype filter hook input "
       "priority filter; policy accept;\n\t\tjump lan # handle 5\n\t}\n\n\tchain lan { # "
       "handle 2\n\t\tmeta l4proto udp reject # handle 11\n\t}\n}\n",
       "in chain lan of table inet filter",
       {{"sudo nft delete rule inet filter lan handle 11", "remove that rule"},
        {"sudo nft insert rule inet filter lan position 11" + accept, "accept them before it"}}},
      {"a rule listed without handles",
       InputChain("accept", "\t\tudp dport 13579 drop\n"),
       "the rule \"udp dport 13579 drop\"",
       {{"sudo nft insert rule inet filter input" + accept, "accept them at the top of that chain"}}},
  };
  // Every case here is a drop, since only a drop carries commands. The check after the loop shows
  // that handles alone do not turn an accept into a drop.
  for (const auto& c : cases) {
    const FirewallFinding finding = ReadNftablesRuleset(c.listing);
    EXPECT_EQ(finding.verdict, FirewallVerdict::kDrops) << c.ruleset << ": " << finding.said;
    EXPECT_NE(finding.said.find(c.said), std::string::npos) << c.ruleset << ": " << finding.said;
    // FirewallCommand is compared with ==, so both the command text and its stated purpose must
    // match.
    EXPECT_EQ(finding.allowCommands, c.fix) << c.ruleset;
  }
  // With the handles, a ruleset that lets the replies in still does.
  EXPECT_EQ(ReadNftablesRuleset("table inet filter { # handle 3\n\tchain input { # handle 1\n"
                                "\t\ttype filter hook input priority filter; policy drop;\n"
                                "\t\tudp dport 13579 accept # handle 8\n\t}\n}\n")
                .verdict,
            FirewallVerdict::kAllows);
}

}  // namespace
