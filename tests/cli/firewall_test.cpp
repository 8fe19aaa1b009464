// The firewall in doctor's report: its line, its JSON, its place among the causes of silence,
// and the seam through which the tests give doctor a firewall.
#include "cli/doctor/firewall.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/doctor/diagnosis.h"
#include "cli/doctor/doctor.h"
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

std::string SilenceParagraph(const FirewallFinding& firewall) {
  const std::vector<std::string> diagnosis = Diagnosis(NothingAnswered(firewall));
  return diagnosis.empty() ? "" : diagnosis.back();
}

TEST(Firewall, NamedAmongTheCausesOfSilenceUnlessItLetsTheRepliesIn) {
  const std::vector<std::string> linux = LinuxAllowCommands();
  const struct {
    const char* firewall;
    FirewallFinding finding;
    std::string first;  // the first cause
  } cases[] = {
      {"drops",
       {FirewallVerdict::kDrops, "the nftables ruleset drops ...", linux},
       "(1) the firewall of this host drops the adapters' replies, inbound UDP to port 13579; to "
       "allow them (as administrator): sudo ufw allow 13579/udp or sudo firewall-cmd --permanent "
       "--add-port=13579/udp && sudo firewall-cmd --reload; (2) the LAN filters multicast"},
      {"cannot tell",
       {FirewallVerdict::kCannotTell, "cannot tell ...", linux},
       "(1) a firewall on this host drops the adapters' replies, inbound UDP to port 13579; to "
       "allow them (as administrator): sudo ufw allow 13579/udp or"},
      {"not examined, no command",
       {FirewallVerdict::kNotExamined, "not examined", {}},
       "(1) a firewall on this host drops the adapters' replies, inbound UDP to port 13579: allow "
       "them in that firewall; (2) the LAN filters multicast"},
      {"off",
       {FirewallVerdict::kOff, "Windows Firewall is off ...", {"netsh ..."}},
       "(1) the LAN filters multicast"},
      {"allows",
       {FirewallVerdict::kAllows, "the nftables ruleset accepts ...", linux},
       "(1) the LAN filters multicast"},
  };
  for (const auto& c : cases) {
    const std::string paragraph = SilenceParagraph(c.finding);
    EXPECT_EQ(paragraph.find("No adapter answered any search. The likely causes, most likely "
                             "first: " +
                             c.first),
              0u)
        << c.firewall << ": " << paragraph;
    const bool named = !FirewallCause(c.finding).empty();
    EXPECT_EQ(paragraph.find("(3) the adapters are off") != std::string::npos, named)
        << c.firewall << ": " << paragraph;
    EXPECT_EQ(paragraph.back(), '.') << c.firewall;
  }
}

TEST(Firewall, ReportLineAndJson) {
  const FirewallFinding finding{
      FirewallVerdict::kDrops, "the rule \"Block \\ all\" blocks it", {"netsh a", "netsh \"b\""}};
  EXPECT_EQ(FirewallLine(finding), "Firewall: the rule \"Block \\ all\" blocks it\n");
  EXPECT_EQ(FirewallJson(finding),
            "{\"verdict\": \"drops\", \"said\": \"the rule \\\"Block \\\\ all\\\" blocks it\", "
            "\"allowCommands\": [\"netsh a\", \"netsh \\\"b\\\"\"]}");
  const struct {
    FirewallVerdict verdict;
    const char* name;
  } names[] = {{FirewallVerdict::kNotExamined, "notExamined"},
               {FirewallVerdict::kOff, "off"},
               {FirewallVerdict::kAllows, "allows"},
               {FirewallVerdict::kCannotTell, "cannotTell"}};
  for (const auto& n : names)
    EXPECT_EQ(
        FirewallJson({n.verdict, "x", {}}),
        std::string("{\"verdict\": \"") + n.name + "\", \"said\": \"x\", \"allowCommands\": []}");

  const DoctorFindings findings = NothingAnswered(finding);
  EXPECT_NE(DoctorText(findings).find("UDP port 13579: can be bound\nFirewall: the rule"),
            std::string::npos)
      << DoctorText(findings);
  EXPECT_NE(DoctorJson(findings).find("\"port\": {\"canBind\": true},\n  \"receiveBuffer\": 0,\n"
                                      "  \"firewall\": {\"verdict\": \"drops\""),
            std::string::npos)
      << DoctorJson(findings);
}

TEST(Firewall, DoctorAsksTheInstalledExamination) {
  const CliPlatform noInterfaces{
      nullptr,
      [](const EndpointConfig&) { return EndpointFailure(); },
      [] { return std::vector<LocalInterface>(); },
      [](const AddressOctets&) { return std::optional<AddressOctets>(); },
      nullptr,
      false};
  const FirewallFinding given{FirewallVerdict::kAllows, "given by the test", {"allow"}};
  SeamGuard<FirewallExamination> examination(SetFirewallExamination, [&] { return given; });
  const CliOptions options;
  Session session(options, noInterfaces, stdout, stderr);
  const DoctorFindings findings = Examine(session);
  EXPECT_EQ(findings.firewall.verdict, FirewallVerdict::kAllows);
  EXPECT_EQ(findings.firewall.said, "given by the test");
  EXPECT_EQ(findings.firewall.allowCommands, std::vector<std::string>{"allow"});
}

}  // namespace
