// The firewall in doctor's report: its line, its JSON, its place among the causes of silence,
// and the seam through which the tests give doctor a firewall.
#include "cli/doctor/firewall/firewall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/doctor/diagnosis.h"
#include "cli/doctor/doctor.h"
#include "cli/output/records.h"
#include "tests/support/seam_guard.h"

namespace {

const LocalInterface kNear{"vlan0", {10, 213, 1, 1}, {255, 255, 255, 0}};

DoctorFindings NothingAnswered(const FirewallFinding& firewall) {
  DoctorFindings findings;
  findings.interfaces.push_back({kNear, {"224.0.0.1", {}, ""}, {"10.213.1.255", {}, ""}});
  findings.groupRoute = kNear.address;
  findings.firewall = firewall;
  return findings;
}

// The silence paragraph is expected to be the last one Diagnosis returns. An empty diagnosis
// yields an empty Paragraph, so the comparison fails instead of calling back() on an empty vector.
Paragraph SilenceParagraph(const FirewallFinding& firewall) {
  const std::vector<Paragraph> diagnosis = Diagnosis(NothingAnswered(firewall));
  return diagnosis.empty() ? Paragraph{} : diagnosis.back();
}

// IsInstalled reads this global, so each case assigns it before asking for commands.
std::vector<std::string> installed;  // the programs the test's platform has
bool IsInstalled(const std::string& program) {
  return std::find(installed.begin(), installed.end(), program) != installed.end();
}

// The exact lines expected for each tool; 13579 is the UDP port that the silence paragraph names.
const std::string kUfw = "sudo ufw allow 13579/udp";
const std::string kFirewalld =
    "sudo firewall-cmd --permanent --add-port=13579/udp && sudo firewall-cmd --reload";

// ufw and firewall-cmd are offered only where they are installed.
TEST(Firewall, LinuxCommandsOnlyForTheToolsInstalled) {
  // For the guard's lifetime, LinuxAllowCommands asks IsInstalled which programs exist.
  SeamGuard<ProgramQuery> query(SetProgramQuery, IsInstalled);
  const struct {
    std::vector<std::string> installed;
    std::vector<FirewallCommand> offered;
  } cases[] = {
      {{}, {}},
      {{"ufw"}, {kUfw}},
      {{"firewall-cmd"}, {kFirewalld}},
      {{"nft", "firewall-cmd", "ufw"}, {kUfw, kFirewalld}},
  };
  // The last case lists firewall-cmd before ufw, yet ufw is offered first, and nft adds no
  // command. The streamed size tells which case failed.
  for (const auto& c : cases) {
    installed = c.installed;
    EXPECT_EQ(LinuxAllowCommands(), c.offered) << c.installed.size();
  }
  // Leaves the list empty for whatever runs after this test.
  installed.clear();
}

// The firewall is the first cause of silence unless it lets the replies in; each command that
// allows them has a line of its own, with what it does where the command alone does not say.
TEST(Firewall, NamedAmongTheCausesOfSilenceUnlessItLetsTheRepliesIn) {
  // The first two commands carry a description, printed as "description: command". The ufw one has
  // none and is printed bare.
  const std::vector<FirewallCommand> nftFix = {
      {"sudo nft delete rule inet filter input handle 7", "remove that rule"},
      {"sudo nft insert rule inet filter input position 7 udp dport 13579 accept",
       "accept them before it"},
      {kUfw}};
  // The causes beside the firewall, numbered from `first`.
  auto otherCauses = [](int first) -> Paragraph {
    // The firewall takes number (1) when it is a cause, so these two follow at 2 and 3, or start
    // at 1 when it is not.
    return {
        "(" + std::to_string(first) +
            ") the LAN filters multicast and broadcasts (switches with IGMP snooping, Wi-Fi access "
            "points):",
        "    try dunmere-cli search --sweep, which sends to every address of the local subnets",
        "    (where multicast is dropped both ways, only adapters that answer this host's address "
        "can be found);",
        "(" + std::to_string(first + 1) +
            ") the adapters are off, or on another link than this host's interfaces;",
        "    an adapter on a known network behind a router: dunmere-cli search --sweep "
        "A.B.C.D/24."};
  };
  // kDrops words the cause as "the firewall of this host", while kCannotTell and kNotExamined say
  // "a firewall on this host". Alternatives after the first begin with "or", and the last line
  // ends in ";". With no command the cause ends ": allow them in that firewall;". kOff and kAllows
  // add no cause at all.
  const struct {
    const char* firewall;
    FirewallFinding finding;
    Paragraph firstCause;  // its lines; none when the firewall is no cause
  } cases[] = {
      {"drops by a rule, with ufw installed",
       {FirewallVerdict::kDrops, "the nftables ruleset drops ...", nftFix},
       {"(1) the firewall of this host drops the adapters' replies, inbound UDP to port 13579; "
        "to allow them (as administrator):",
        "    remove that rule: sudo nft delete rule inet filter input handle 7",
        "    or accept them before it: sudo nft insert rule inet filter input position 7 udp "
        "dport 13579 accept",
        "    or sudo ufw allow 13579/udp;"}},
      {"cannot tell",
       {FirewallVerdict::kCannotTell, "cannot tell ...", {kFirewalld}},
       {"(1) a firewall on this host drops the adapters' replies, inbound UDP to port 13579; to "
        "allow them (as administrator):",
        "    " + kFirewalld + ";"}},
      {"not examined, no command",
       {FirewallVerdict::kNotExamined, "not examined", {}},
       {"(1) a firewall on this host drops the adapters' replies, inbound UDP to port 13579: "
        "allow them in that firewall;"}},
      {"off", {FirewallVerdict::kOff, "Windows Firewall is off ...", {{"netsh ..."}}}, {}},
      {"allows", {FirewallVerdict::kAllows, "the nftables ruleset accepts ...", {kUfw}}, {}},
  };
  for (const auto& c : cases) {
    Paragraph expected = {"No adapter answered any search. The likely causes, most likely first:"};
    expected.insert(expected.end(), c.firstCause.begin(), c.firstCause.end());
    // For example, kAllows gives an empty firstCause, so the LAN cause becomes (1) and the
    // adapters-off cause (2).
    const Paragraph others = otherCauses(c.firstCause.empty() ? 1 : 2);
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(SilenceParagraph(c.finding), expected) << c.firewall;
  }
}

// The causes of silence are lines a terminal shows whole; the text indents the lines after the
// first, and --json gives one string a line.
TEST(Firewall, TheCausesOfSilenceAreLinesInTheTextAndInTheJson) {
  // A single command, so the cause's last line is that command followed by ";".
  const DoctorFindings findings =
      NothingAnswered({FirewallVerdict::kDrops,
                       "the nftables ruleset drops ...",
                       {{"sudo nft delete rule inet filter input handle 7", "remove that rule"}}});
  // No line of the paragraph may exceed 120 characters, the width the test holds a terminal to.
  for (const std::string& line : SilenceParagraph(findings.firewall))
    EXPECT_LE(line.size(), 120u) << line;
  // In the text each diagnosis line is prefixed "    ", so the command line, already indented four
  // spaces in the paragraph, appears with eight.
  EXPECT_NE(DoctorText(findings).find(
                "Diagnosis:\n"
                "  - No adapter answered any search. The likely causes, most likely first:\n"
                "    (1) the firewall of this host drops the adapters' replies, inbound UDP to "
                "port 13579; to allow them (as administrator):\n"
                "        remove that rule: sudo nft delete rule inet filter input handle 7;\n"
                "    (2) the LAN filters"),
            std::string::npos)
      << DoctorText(findings);
  // In JSON each paragraph line is one string, and the command line's own four-space indent stays
  // inside its quotes.
  EXPECT_NE(DoctorJson(findings).find(
                "\"diagnosis\": [\n"
                "    \"No adapter answered any search. The likely causes, most likely first:\",\n"
                "    \"(1) the firewall of this host drops the adapters' replies, inbound UDP to "
                "port 13579; to allow them (as administrator):\",\n"
                "    \"    remove that rule: sudo nft delete rule inet filter input handle 7;\",\n"
                "    \"(2) the LAN filters"),
            std::string::npos)
      << DoctorJson(findings);
}

TEST(Firewall, ReportLineAndJson) {
  // The quote and backslash in said test escaping: FirewallLine prints them raw, and the JSON
  // escapes each one.
  const FirewallFinding finding{FirewallVerdict::kDrops,
                                "the rule \"Block \\ all\" blocks it",
                                {{"netsh a", "does a"}, {"netsh \"b\""}}};
  EXPECT_EQ(FirewallLine(finding), "Firewall: the rule \"Block \\ all\" blocks it\n");
  EXPECT_EQ(Json(FirewallOutput(finding)),
            "{\"verdict\": \"drops\", \"said\": \"the rule \\\"Block \\\\ all\\\" blocks it\", "
            "\"allowCommands\": [\"netsh a\", \"netsh \\\"b\\\"\"]}");
  // The remaining verdicts' names are camelCase, and an empty command list serialises as [].
  const struct {
    FirewallVerdict verdict;
    const char* name;
  } names[] = {{FirewallVerdict::kNotExamined, "notExamined"},
               {FirewallVerdict::kOff, "off"},
               {FirewallVerdict::kAllows, "allows"},
               {FirewallVerdict::kCannotTell, "cannotTell"}};
  for (const auto& n : names)
    EXPECT_EQ(
        Json(FirewallOutput({n.verdict, "x", {}})),
        std::string("{\"verdict\": \"") + n.name + "\", \"said\": \"x\", \"allowCommands\": []}");

  const DoctorFindings findings = NothingAnswered(finding);
  // In doctor's text the firewall line comes right after the UDP port line. In JSON the firewall
  // object follows receiveBuffer.
  EXPECT_NE(DoctorText(findings).find("UDP port 13579: can be bound\nFirewall: the rule"),
            std::string::npos)
      << DoctorText(findings);
  EXPECT_NE(DoctorJson(findings).find("\"port\": {\"canBind\": true},\n  \"receiveBuffer\": 0,\n"
                                      "  \"firewall\": {\"verdict\": \"drops\""),
            std::string::npos)
      << DoctorJson(findings);
}

TEST(Firewall, DoctorAsksTheInstalledExamination) {
  // No interfaces, no route and a default endpoint opening, so Examine runs without real network
  // access.
  CliPlatform noInterfaces;
  noInterfaces.endpoint.open = [](const EndpointConfig&) { return EndpointOpening(); };
  noInterfaces.host.interfaces = [] { return std::vector<LocalInterface>(); };
  noInterfaces.host.routeSource = [](const AddressOctets&) {
    return std::optional<AddressOctets>();
  };
  const FirewallFinding given{FirewallVerdict::kAllows, "given by the test", {{"allow"}}};
  // given is declared before the guard, so it outlives the lambda that refers to it. Examine must
  // return this finding unchanged rather than examine the host.
  SeamGuard<FirewallExamination> examination(SetFirewallExamination, [&] { return given; });
  const CliOptions options;
  Session session(options, noInterfaces, stdout, stderr);
  const DoctorFindings findings = Examine(session);
  EXPECT_EQ(findings.firewall.verdict, FirewallVerdict::kAllows);
  EXPECT_EQ(findings.firewall.said, "given by the test");
  EXPECT_EQ(findings.firewall.allowCommands, std::vector<FirewallCommand>{{"allow"}});
}

}  // namespace
