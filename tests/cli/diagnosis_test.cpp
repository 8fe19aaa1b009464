// What doctor concludes from what its searches found: one case per trouble it names.
#include "cli/doctor/diagnosis.h"
#include "cli/session/report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const LocalInterface kNear{"vlan0", {10, 213, 1, 1}, {255, 255, 255, 0}};
const LocalInterface kFar{"vlan1", {10, 214, 1, 1}, {255, 255, 255, 0}};

FoundAdapter Adapter(const std::string& name, const std::string& ip, const std::string& local) {
  return {name, ip, "255.255.255.0", "10.213.1.254", false, {2, 0, 0x5e, 0x10, 0, 1}, local};
}

InterfaceFindings Checked(const LocalInterface& local, FoundAdapters byGroup,
                          FoundAdapters byBroadcast) {
  const std::string broadcast = local.address[1] == 213 ? "10.213.1.255" : "10.214.1.255";
  return {local, {"224.0.0.1", std::move(byGroup), ""}, {broadcast, std::move(byBroadcast), ""}};
}

std::string AllOf(const std::vector<std::string>& paragraphs) {
  std::string all;
  for (const std::string& p : paragraphs) all += p + "\n";
  return all;
}

TEST(Diagnosis, EachTroubleNamedWithWhatToDo) {
  const FoundAdapter alpha = Adapter("Alpha", "10.213.1.10", "10.213.1.1");
  const FoundAdapter far = Adapter("Far", "10.214.1.20", "10.214.1.1");
  const FoundAdapter foreign = Adapter("Lost", "10.99.0.5", "10.213.1.1");
  const struct {
    const char* trouble;
    DoctorFindings findings;
    bool answered;
    std::vector<std::string> said;
  } cases[] = {
      {"multicast dropped",
       {{Checked(kNear, {}, {alpha})}, kNear.address, "", {}},
       true,
       {"From vlan0 (10.213.1.1) the search by the broadcast address found 1 adapter, the search "
        "by the group none: the LAN drops multicast",
        "dunmere-cli search --broadcast can."}},
      {"adapters on the link the group is not routed to",
       {{Checked(kNear, {}, {}), Checked(kFar, {far}, {far})}, kNear.address, "", {}},
       true,
       {"The adapters of vlan1 (10.214.1.1) answer, but the group is routed to vlan0 "
        "(10.213.1.1), where the window searches. Search with dunmere-cli search --bind "
        "10.214.1.1"}},
      {"an adapter on a foreign subnet",
       {{Checked(kNear, {alpha, foreign}, {alpha, foreign})}, kNear.address, "", {}},
       true,
       {"The window's search from vlan0 (10.213.1.1) finds 2 adapters.",
        "\"Lost\" at 10.99.0.5 lies outside the subnet 10.213.1.0/24 of vlan0 (10.213.1.1): the "
        "window disables Connect, Disconnect and Configuration for it. To move it into the "
        "subnet: dunmere-cli static 10.99.0.5 --ip <a free address in 10.213.1.0/24> --netmask "
        "255.255.255.0 --gateway <the router of 10.213.1.0/24> --bind 10.213.1.1"}},
      {"nothing answers",
       {{Checked(kNear, {}, {})}, kNear.address, "", {}},
       false,
       {"No adapter answered any search. The likely causes, most likely first: (1) a firewall",
        "(2) the LAN filters multicast", "try dunmere-cli search --sweep,"}},
      {"an adapter outside the subnet, heard from two interfaces",
       {{Checked(kNear, {foreign}, {}), Checked(kFar, {foreign}, {foreign})},
        kNear.address,
        "",
        {}},
       true,
       {"\"Lost\" at 10.99.0.5 lies outside the subnet 10.213.1.0/24 of vlan0 (10.213.1.1)"}},
      {"a request that the system refused to send",
       {{{kNear,
          {"224.0.0.1", {}, "sending to 224.0.0.1:13579 failed: Network is unreachable"},
          {"10.213.1.255", {alpha}, ""}}},
        kNear.address,
        "",
        {}},
       true,
       {"From vlan0 (10.213.1.1) a request to 224.0.0.1 could not be sent: sending to "
        "224.0.0.1:13579 failed: Network is unreachable."}},
      {"two adapters at one address",
       {{Checked(kNear, {alpha}, {alpha})},
        kNear.address,
        "",
        {{"10.213.1.10", {{2, 0, 0x5e, 0x10, 0, 1}, {2, 0, 0x5e, 0x10, 0, 2}}}}},
       true,
       {"2 adapters answer at 10.213.1.10 (02:00:5e:10:00:01, 02:00:5e:10:00:02): a search lists "
        "only the first to answer, and commands reach only the one listed. Give each adapter an "
        "address of its own."}},
      {"no interface up", {{}, std::nullopt, "", {}}, false, {"No IPv4 interface is up"}},
      {"no route for the group",
       {{Checked(kNear, {}, {alpha})}, std::nullopt, "", {}},
       true,
       {"No interface of this host is routed to the group 224.0.0.1"}},
      {"the port held",
       {{Checked(kNear, {}, {})}, kNear.address, "bind to port 13579 failed: Address in use", {}},
       false,
       {"UDP port 13579 cannot be bound (bind to port 13579 failed: Address in use): another "
        "program holds it"}},
  };
  for (const auto& c : cases) {
    const std::string said = AllOf(Diagnosis(c.findings));
    const std::string json = DoctorJson(c.findings);
    for (const std::string& part : c.said) {
      // Said once, in the text and in the JSON alike.
      const size_t at = said.find(part);
      EXPECT_NE(at, std::string::npos) << c.trouble << ": " << said;
      EXPECT_EQ(said.find(part, at + 1), std::string::npos) << c.trouble << " twice: " << said;
      const std::string asJson = JsonString(part.c_str());
      EXPECT_NE(json.find(asJson.substr(1, asJson.size() - 2)), std::string::npos)
          << c.trouble << ": " << json;
    }
    EXPECT_EQ(AnyAdapterAnswered(c.findings), c.answered) << c.trouble;
    // With the port held, or no interface, no search ran: the causes of silence are not guessed
    // at.
    const bool searchedInVain =
        !c.answered && c.findings.portFailure.empty() && !c.findings.interfaces.empty();
    EXPECT_EQ(said.find("No adapter answered any search") != std::string::npos, searchedInVain)
        << c.trouble;
  }
}

TEST(Diagnosis, ReportListsInterfacesTheRouteAndEverySearch) {
  const DoctorFindings findings{
      {Checked(kNear, {}, {Adapter("Alpha", "10.213.1.10", "10.213.1.1")}), Checked(kFar, {}, {})},
      kNear.address,
      "",
      {}};
  EXPECT_EQ(DoctorText(findings).substr(0, DoctorText(findings).find("Diagnosis:")),
            "Interfaces (IPv4, up, not loopback):\n"
            "  vlan0  10.213.1.1  netmask 255.255.255.0  <- the group 224.0.0.1 is routed here "
            "(the window's search)\n"
            "  vlan1  10.214.1.1  netmask 255.255.255.0\n"
            "UDP port 13579: can be bound\n"
            "Firewall: not examined\n"
            "Searches:\n"
            "  from vlan0 (10.213.1.1) to 224.0.0.1: no adapter\n"
            "  from vlan0 (10.213.1.1) to 10.213.1.255: 1 adapter: \"Alpha\" 10.213.1.10 "
            "(02:00:5e:10:00:01)\n"
            "  from vlan1 (10.214.1.1) to 224.0.0.1: no adapter\n"
            "  from vlan1 (10.214.1.1) to 10.214.1.255: no adapter\n");
  const std::string json = DoctorJson(findings);
  EXPECT_NE(json.find("\"name\": \"vlan0\", \"address\": \"10.213.1.1\", \"netmask\": "
                      "\"255.255.255.0\", \"groupRoute\": true, \"group\": {\"target\": "
                      "\"224.0.0.1\", \"found\": []}, \"broadcast\": {\"target\": "
                      "\"10.213.1.255\", \"found\": [{\"name\": \"Alpha\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"port\": {\"canBind\": true},"), std::string::npos);
  EXPECT_NE(json.find("\"answered\": true"), std::string::npos);
  EXPECT_NE(json.find("\"sharedAddresses\": [],"), std::string::npos) << json;

  DoctorFindings shared = findings;
  shared.sharedAddresses = {{"10.213.1.10", {{2, 0, 0x5e, 0x10, 0, 1}, {0xAA, 0, 0, 0, 0, 0xFF}}}};
  EXPECT_NE(DoctorJson(shared).find("\"sharedAddresses\": [{\"ip\": \"10.213.1.10\", \"ids\": "
                                    "[\"02:00:5e:10:00:01\", \"aa:00:00:00:00:ff\"]}],"),
            std::string::npos)
      << DoctorJson(shared);

  // Names that would read as more adapters, or as none, in the list of a search.
  DoctorFindings names = findings;
  names.interfaces[1].byGroup.found = {Adapter("NAS 1", "10.214.1.20", "10.214.1.1"),
                                       Adapter("", "10.214.1.21", "10.214.1.1"),
                                       Adapter("a\" b", "10.214.1.22", "10.214.1.1")};
  EXPECT_NE(DoctorText(names).find(
                "  from vlan1 (10.214.1.1) to 224.0.0.1: 3 adapters: \"NAS 1\" 10.214.1.20 "
                "(02:00:5e:10:00:01) \"\" 10.214.1.21 (02:00:5e:10:00:01) \"a\\x22 b\" "
                "10.214.1.22 (02:00:5e:10:00:01)\n"),
            std::string::npos)
      << DoctorText(names);

  const std::string alone = DoctorText(DoctorFindings{});
  EXPECT_EQ(alone.find("Searches:"), std::string::npos) << "no heading over no search: " << alone;
  EXPECT_NE(alone.find("Interfaces (IPv4, up, not loopback):\n  none\n"), std::string::npos);
}

}  // namespace
