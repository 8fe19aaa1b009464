// What doctor makes of Windows Firewall's answers: on or off for the current network, and
// whether a rule lets the replies in to this program.
#include "cli/doctor/firewall/windows_firewall.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/firewall_stand_in.h"

namespace {

// The program every verdict is asked about; the cases' rules name it exactly, in other case,
// through a variable, or name another program, to show which of these count as this program.
const std::string kProgram = "C:\\Program Files\\Dunmere\\dunmere-cli.exe";
// Profile type bits; a rule's profiles field is a mask of them, so kPrivate | kDomain covers both,
// and the cases expect a rule to count on a current profile only when its mask holds that
// profile's type.
constexpr long kDomain = 1, kPrivate = 2, kPublic = 4;

// The two trailing flags start false; the cases that need blocksAllInbound or
// allowsInboundByDefault set them by name on the built state.
WindowsFirewallProfile Profile(const char* name, long type, bool on = true) {
  return {name, type, on, false, false};
}

// A UDP rule unless told otherwise; the other fields keep WindowsFirewallRule's defaults, which
// the cases expect to be enabled, allowing and covering the private profile, since a plain Rule
// for the port gives kAllows there.
WindowsFirewallRule Rule(const std::string& name, const std::string& program,
                         const std::string& ports, long protocol = WindowsFirewallRule::kUdp) {
  WindowsFirewallRule rule;
  rule.name = name;
  rule.program = program;
  rule.localPorts = ports;
  rule.protocol = protocol;
  return rule;
}

// A state read through the policy interface with no failure text; current lists every profile the
// machine is on now, and each one must let the replies in for kAllows, as the two-networks case
// expects kDrops when only the private one does.
WindowsFirewallState Policy(std::vector<WindowsFirewallProfile> current,
                            std::vector<WindowsFirewallRule> rules = {}) {
  return {WindowsFirewallInterface::kPolicy, "", std::move(current), std::move(rules)};
}

// The single allow command expected from every policy-interface state, whatever its verdict, kOff
// and kAllows included.
const std::string kPolicyCommand =
    "netsh advfirewall firewall add rule name=\"Dunmere replies\" dir=in action=allow "
    "protocol=UDP localport=13579 remoteip=localsubnet";

TEST(WindowsFirewall, VerdictForThisProgramOnTheCurrentNetwork) {
  WindowsFirewallRule disabled = Rule("Dunmere", kProgram, "13579");
  disabled.enabled = false;
  WindowsFirewallRule publicOnly = Rule("Dunmere", kProgram, "13579");
  publicOnly.profiles = kPublic;
  WindowsFirewallRule blocking = Rule("No LAN tools", "", "*", WindowsFirewallRule::kAnyProtocol);
  blocking.allows = false;
  WindowsFirewallRule privateOnly = Rule("Dunmere", kProgram, "13579");
  privateOnly.profiles = kPrivate | kDomain;
  // Though privateOnly matches the private profile, blocking all inbound overrides it: the case
  // expects kDrops.
  WindowsFirewallState blocksAll = Policy({Profile("private", kPrivate)}, {privateOnly});
  blocksAll.current[0].blocksAllInbound = true;
  // No rule at all, yet an inbound default of allow is expected to give kAllows.
  WindowsFirewallState allowsByDefault = Policy({Profile("private", kPrivate)});
  allowsByDefault.current[0].allowsInboundByDefault = true;
  // No profiles plus a failure text: the verdict is kCannotTell and the text is quoted in what is
  // said.
  WindowsFirewallState failed = Policy({});
  failed.failure = "the current network's profiles (error 0x80004005)";

  const struct {
    const char* firewall;
    WindowsFirewallState state;
    FirewallVerdict verdict;
    std::string said;
  } cases[] = {
      {"off", Policy({Profile("private", kPrivate, false)}), FirewallVerdict::kOff,
       "Windows Firewall is off for the current network (private profile)"},
      {"on, no rule", Policy({Profile("public", kPublic)}), FirewallVerdict::kDrops,
       "Windows Firewall is on for the current network (public profile), and no rule allows UDP "
       "port 13579 to C:\\Program Files\\Dunmere\\dunmere-cli.exe"},
      {"the setup's rule, the path in other case",
       Policy({Profile("private", kPrivate)},
              {Rule("Dunmere", "c:\\program files\\dunmere\\DUNMERE-CLI.EXE", "13579")}),
       FirewallVerdict::kAllows,
       "Windows Firewall is on for the current network (private profile), and the rule "
       "\"Dunmere\" allows UDP port 13579 to C:\\Program Files\\Dunmere\\dunmere-cli.exe"},
      {"a rule for the port and every program, in a list with a range",
       Policy({Profile("private", kPrivate)}, {Rule("LAN", "", "5353,13000-14000")}),
       FirewallVerdict::kAllows, "the rule \"LAN\" allows"},
      {"a rule for every port and protocol",
       Policy({Profile("private", kPrivate)},
              {Rule("All", kProgram, "*", WindowsFirewallRule::kAnyProtocol)}),
       FirewallVerdict::kAllows, "the rule \"All\" allows"},
      {"a rule for TCP",
       Policy({Profile("private", kPrivate)}, {Rule("TCP", kProgram, "13579", 6)}),
       FirewallVerdict::kDrops, "no rule allows"},
      {"a rule for other ports and a keyword",
       Policy({Profile("private", kPrivate)}, {Rule("Other", kProgram, "5353,RPC,13580-13600")}),
       FirewallVerdict::kDrops, "no rule allows"},
      {"a rule for another program",
       Policy({Profile("private", kPrivate)},
              {Rule("Other", "C:\\Program Files\\Dunmere\\dunmere.exe", "13579")}),
       FirewallVerdict::kDrops, "no rule allows"},
      {"a disabled rule", Policy({Profile("private", kPrivate)}, {disabled}),
       FirewallVerdict::kDrops, "no rule allows"},
      {"a rule for another profile", Policy({Profile("private", kPrivate)}, {publicOnly}),
       FirewallVerdict::kDrops, "no rule allows"},
      {"a blocking rule wins",
       Policy({Profile("private", kPrivate)}, {Rule("Dunmere", kProgram, "13579"), blocking}),
       FirewallVerdict::kDrops,
       "and the rule \"No LAN tools\" blocks UDP port 13579 to C:\\Program "
       "Files\\Dunmere\\dunmere-cli.exe"},
      {"every inbound connection blocked", blocksAll, FirewallVerdict::kDrops,
       "and blocks every inbound connection, exceptions included"},
      {"inbound allowed by default", allowsByDefault, FirewallVerdict::kAllows,
       "lets every inbound connection in by default"},
      {"two networks, one without a rule",
       Policy({Profile("private", kPrivate), Profile("public", kPublic)}, {privateOnly}),
       FirewallVerdict::kDrops, "(public profile), and no rule allows"},
      {"the program named by a variable",
       Policy({Profile("private", kPrivate)},
              {Rule("Dunmere", "%ProgramFiles%\\Dunmere\\dunmere-cli.exe", "13579")}),
       FirewallVerdict::kCannotTell,
       "the rule \"Dunmere\" names its program as %ProgramFiles%\\Dunmere\\dunmere-cli.exe, which "
       "doctor does not expand"},
      {"a failed answer", failed, FirewallVerdict::kCannotTell,
       "Windows Firewall did not tell its state: the current network's profiles (error "
       "0x80004005)"},
  };
  // Each case checks the verdict exactly but the text only by substring, so a case names just the
  // part that tells it apart.
  for (const auto& c : cases) {
    const FirewallFinding finding = WindowsFirewallFinding(c.state, kProgram);
    EXPECT_EQ(finding.verdict, c.verdict) << c.firewall << ": " << finding.said;
    EXPECT_NE(finding.said.find(c.said), std::string::npos) << c.firewall << ": " << finding.said;
    // The command is offered even when the firewall is off or already allows, so the advice does
    // not depend on the verdict.
    EXPECT_EQ(finding.allowCommands, std::vector<FirewallCommand>{kPolicyCommand}) << c.firewall;
  }
}

TEST(WindowsFirewall, EachInterfaceWithItsCommand) {
  // A default-built state stands for a Windows with no firewall interface: kNotExamined, and no
  // command to offer.
  const FirewallFinding none = WindowsFirewallFinding({}, kProgram);
  EXPECT_EQ(none.verdict, FirewallVerdict::kNotExamined);
  EXPECT_EQ(none.said,
            "not examined: this Windows has no firewall interface (Windows Firewall came with XP "
            "Service Pack 2)");
  EXPECT_TRUE(none.allowCommands.empty());

  // Empty ports with any protocol, on the older manager interface, is expected to allow this
  // program on the one standard profile.
  WindowsFirewallRule exception = Rule("Dunmere", kProgram, "", WindowsFirewallRule::kAnyProtocol);
  const FirewallFinding manager = WindowsFirewallFinding(
      {WindowsFirewallInterface::kManager, "", {Profile("standard", 1)}, {exception}}, kProgram);
  EXPECT_EQ(manager.verdict, FirewallVerdict::kAllows) << manager.said;
  EXPECT_NE(manager.said.find("(standard profile), and the rule \"Dunmere\" allows"),
            std::string::npos);
  // The manager interface gets the older netsh firewall form of the command, opening the port for
  // the subnet on all profiles.
  EXPECT_EQ(manager.allowCommands,
            std::vector<FirewallCommand>{{"netsh firewall add portopening protocol=UDP port=13579 "
                                          "name=\"Dunmere replies\" mode=ENABLE scope=SUBNET "
                                          "profile=ALL"}});
}

TEST(WindowsFirewall, TheStandInGivesTheFirewallPolicy) {
  const struct {
    const char* value;
    FirewallVerdict verdict;
  } cases[] = {{"off", FirewallVerdict::kOff},
               {"on", FirewallVerdict::kDrops},
               {"exception", FirewallVerdict::kAllows}};
  for (const auto& c : cases) {
    const std::optional<WindowsFirewallState> state = FirewallStandIn(c.value, kProgram);
    ASSERT_TRUE(state) << c.value;
    EXPECT_EQ(state->api, WindowsFirewallInterface::kPolicy);
    EXPECT_EQ(WindowsFirewallFinding(*state, kProgram).verdict, c.verdict) << c.value;
  }
  // Null, empty and "On" all give no state: only the exact lowercase words in the cases above are
  // recognised.
  EXPECT_FALSE(FirewallStandIn(nullptr, kProgram));
  EXPECT_FALSE(FirewallStandIn("", kProgram));
  EXPECT_FALSE(FirewallStandIn("On", kProgram));
}

}  // namespace
