// What doctor concludes from what its searches found: one case per trouble it names.
#include "cli/doctor/diagnosis.h"
#include "cli/output/records.h"
#include "cli/output/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Two /24 interfaces on different subnets; most cases give kNear's address as the one the group is
// routed to.
const LocalInterface kNear{"vlan0", {10, 213, 1, 1}, {255, 255, 255, 0}};
const LocalInterface kFar{"vlan1", {10, 214, 1, 1}, {255, 255, 255, 0}};

// Every adapter gets the same netmask, gateway, flag and id, printed as 02:00:5e:10:00:01. local
// is the address of the interface that heard it, which need not share the adapter's subnet.
FoundAdapter Adapter(const std::string& name, const std::string& ip, const std::string& local) {
  return {name, ip, "255.255.255.0", "10.213.1.254", false, {2, 0, 0x5e, 0x10, 0, 1}, local};
}

InterfaceFindings Checked(const LocalInterface& local, FoundAdapters byGroup,
                          FoundAdapters byBroadcast) {
  const std::string broadcast = local.address[1] == 213 ? "10.213.1.255" : "10.214.1.255";
  return {local, {"224.0.0.1", std::move(byGroup), ""}, {broadcast, std::move(byBroadcast), ""}};
}

// Each line ends in a newline, so an expected part may run over several lines of one paragraph or
// into the next paragraph.
std::string AllOf(const std::vector<Paragraph>& paragraphs) {
  std::string all;
  for (const Paragraph& p : paragraphs)
    for (const std::string& line : p) all += line + "\n";
  return all;
}

// Each case gives findings as the interfaces, the address the group is routed to (nullopt for
// none), the port's bind failure and addresses shared by several ids. Then come whether any
// adapter answered, and the parts the text must hold once each.
TEST(Diagnosis, EachTroubleNamedWithWhatToDo) {
  const FoundAdapter alpha = Adapter("Alpha", "10.213.1.10", "10.213.1.1");
  const FoundAdapter far = Adapter("Far", "10.214.1.20", "10.214.1.1");
  const FoundAdapter foreign = Adapter("Lost", "10.99.0.5", "10.213.1.1");
  const FoundAdapter foreign2 = Adapter("Gone", "10.99.0.6", "10.213.1.1");
  const struct {
    const char* trouble;
    DoctorFindings findings;
    bool answered;
    std::vector<std::string> said;
    std::string inJson = "";  // what the JSON holds besides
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
        "(10.213.1.1), where the window searches.\nSearch with dunmere-cli search --bind "
        "10.214.1.1"}},
      {"an adapter on a foreign subnet",
       {{Checked(kNear, {alpha, foreign}, {alpha, foreign})}, kNear.address, "", {}},
       true,
       {"The window's search from vlan0 (10.213.1.1) finds 2 adapters.",
        "Outside the subnet 10.213.1.0/24 of vlan0 (10.213.1.1), where the window disables "
        "Connect, Disconnect and Configuration:\n\"Lost\" at 10.99.0.5\n",
        "To move one into the subnet: dunmere-cli static 10.99.0.5 --ip <a free address in "
        "10.213.1.0/24> --netmask "
        "255.255.255.0 --gateway <the router of 10.213.1.0/24> --bind 10.213.1.1"}},
      {"nothing answers",
       {{Checked(kNear, {}, {})}, kNear.address, "", {}},
       false,
       {"No adapter answered any search. The likely causes, most likely first:\n(1) a firewall",
        "\n(2) the LAN filters multicast", "try dunmere-cli search --sweep,"}},
      {"adapters outside the subnet of one interface: told once, an adapter a line",
       {{Checked(kNear, {foreign, foreign2}, {foreign})}, kNear.address, "", {}},
       true,
       {"Outside the subnet 10.213.1.0/24 of vlan0 (10.213.1.1), where the window disables "
        "Connect, Disconnect and Configuration:\n\"Lost\" at 10.99.0.5\n"
        "\"Gone\" at 10.99.0.6\nTo move one into the subnet: dunmere-cli static ADDR --ip <a "
        "free address in 10.213.1.0/24> --netmask 255.255.255.0 --gateway <the router of "
        "10.213.1.0/24> --bind 10.213.1.1"}},
      {"an adapter outside the subnet, heard from two interfaces",
       {{Checked(kNear, {foreign}, {}), Checked(kFar, {foreign}, {foreign})},
        kNear.address,
        "",
        {}},
       true,
       {"Outside the subnet 10.213.1.0/24 of vlan0 (10.213.1.1), where the window disables "
        "Connect, Disconnect and Configuration:\n\"Lost\" at 10.99.0.5\n"}},
      {"a request that the system refused to send",
       {{{kNear,
          {"224.0.0.1", {}, "sending to 224.0.0.1:13579 failed: Network is unreachable"},
          {"10.213.1.255", {alpha}, ""}}},
        kNear.address,
        "",
        {}},
       true,
       {"From vlan0 (10.213.1.1) a request to 224.0.0.1 could not be sent: sending to "
        "224.0.0.1:13579 failed: Network is unreachable."},
       "\"group\": {\"target\": \"224.0.0.1\", \"found\": [], \"sendFailure\": \"sending to "
       "224.0.0.1:13579 failed: Network is unreachable\"}"},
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
       {"UDP port 13579 cannot be bound: close the program that holds it, then run doctor "
        "again."}},
  };
  for (const auto& c : cases) {
    const std::string said = AllOf(Diagnosis(c.findings));
    const std::string json = DoctorJson(c.findings);
    for (const std::string& part : c.said) {
      // Said once, in the text and in the JSON alike.
      const size_t at = said.find(part);
      EXPECT_NE(at, std::string::npos) << c.trouble << ": " << said;
      EXPECT_EQ(said.find(part, at + 1), std::string::npos) << c.trouble << " twice: " << said;
      // In the JSON each line is a string of its own, escaped as JSON.
      std::string inJson;
      // This splits the part at each newline and rebuilds it as the JSON array holds it: each
      // piece escaped, its quotes dropped, pieces joined by quote, comma, newline, four spaces,
      // quote. E.g. "a\nb" becomes a",\n    "b. A part ending in a newline runs once more, since
      // from then equals its size, and ends with the separator, so the next element must follow
      // it.
      for (size_t from = 0; from <= part.size();) {
        size_t end = part.find('\n', from);
        if (end == std::string::npos) end = part.size();
        // JsonString yields a quoted string; substr drops its first and last character to keep
        // only the escaped content.
        const std::string line = JsonString(part.substr(from, end - from).c_str());
        inJson += (from == 0 ? "" : "\",\n    \"") + line.substr(1, line.size() - 2);
        from = end + 1;
      }
      EXPECT_NE(json.find(inJson), std::string::npos) << c.trouble << ": " << json;
    }
    if (!c.inJson.empty()) {
      EXPECT_NE(json.find(c.inJson), std::string::npos) << c.trouble << ": " << json;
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

// Without a route for the group the advice is the system's command that adds one on the
// interface where adapters answered (or the only one), and no line says that the window's search
// finds them there.
TEST(Diagnosis, NoGroupRouteGivesTheCommandAndNoFindingOfTheWindows) {
  const FoundAdapter alpha = Adapter("Alpha", "10.213.1.10", "10.213.1.1");
  const FoundAdapter far = Adapter("Far", "10.214.1.20", "10.214.1.1");
#ifdef _WIN32
  const std::string vlan0 = "route add 224.0.0.0 mask 240.0.0.0 10.213.1.1";
  const std::string vlan1 = "route add 224.0.0.0 mask 240.0.0.0 10.214.1.1";
  const std::string unknown = "route add 224.0.0.0 mask 240.0.0.0 <the interface's address>";
#else
  const std::string vlan0 = "ip route add 224.0.0.0/4 dev vlan0";
  const std::string vlan1 = "ip route add 224.0.0.0/4 dev vlan1";
  const std::string unknown = "ip route add 224.0.0.0/4 dev IFACE";
#endif
  // The expected route goes to the interface where adapters answered; with none, to the only
  // interface; with two silent ones, to the marker. bound is set only where the group search heard
  // adapters.
  const struct {
    const char* where;
    std::vector<InterfaceFindings> interfaces;
    std::string route;
    std::string bound;  // what the group search bound to the interface found, when it did
  } cases[] = {
      {"heard by the group on the second link",
       {Checked(kNear, {}, {}), Checked(kFar, {far}, {far})},
       vlan1,
       "From vlan1 (10.214.1.1) a search by the group finds 1 adapter when it names the interface "
       "(dunmere-cli search --bind 10.214.1.1).\nThe window's search finds none until the group "
       "is routed."},
      {"heard by the broadcast only", {Checked(kNear, {}, {alpha})}, vlan0, ""},
      {"nothing heard on the one link", {Checked(kNear, {}, {})}, vlan0, ""},
      {"nothing heard on two links", {Checked(kNear, {}, {}), Checked(kFar, {}, {})}, unknown, ""},
  };
  for (const auto& c : cases) {
    // The route is nullopt in every case, with the port bound and no shared addresses.
    const DoctorFindings findings{c.interfaces, std::nullopt, "", {}};
    const std::string said = AllOf(Diagnosis(findings));
    // The route advice is matched up to its semicolon, so the command must end exactly there and
    // not merely begin with the expected text.
    EXPECT_NE(said.find("No interface of this host is routed to the group 224.0.0.1: the "
                        "window's search cannot send its requests, and a search that does not "
                        "name an interface cannot join the group.\nRoute the group to the "
                        "adapters' interface, as administrator: " +
                        c.route + ";"),
              std::string::npos)
        << c.where << ": " << said;
    // With no route, no line may report what the window's search finds, since that search cannot
    // send.
    EXPECT_EQ(said.find("The window's search from"), std::string::npos) << c.where << ": " << said;
    if (!c.bound.empty()) {
      EXPECT_NE(said.find(c.bound), std::string::npos) << c.where << ": " << said;
    }
  }
}

// A port that another program holds: the diagnosis is one short line that names it as the system
// told (escaped), and nothing of programs that were not found.
TEST(Diagnosis, ARefusedPortNamesItsHolderShortly) {
  // The port failed to bind and its holder is known, so the line names the holder instead of
  // repeating the system's failure text.
  DoctorFindings findings{{Checked(kNear, {}, {})}, kNear.address,
                          "bind to port 13579 failed: Address already in use", {}};
  // The holder's name carries an ESC byte, 0x1b, which the line must show escaped as \x1b rather
  // than pass to the terminal.
  findings.portSharers = "python3\x1b (pid 7, user nobody)";
  const std::vector<Paragraph> diagnosis = Diagnosis(findings);
  // There must be exactly one paragraph of one line: no causes of silence or other advice follow,
  // though nothing answered.
  ASSERT_EQ(diagnosis.size(), 1u);
  ASSERT_EQ(diagnosis.front().size(), 1u);
  const std::string& line = diagnosis.front().front();
  EXPECT_EQ(line,
            "UDP port 13579 is held by python3\\x1b (pid 7, user nobody): close it, then run "
            "doctor again.");
  EXPECT_LE(line.size(), 100u);
}

// Another program beside doctor at the port: the port line, the JSON and the first paragraph
// say which, escaped.
TEST(Diagnosis, AnotherHolderOfThePortIsNamed) {
  DoctorFindings findings{{Checked(kNear, {}, {})}, kNear.address, "", {}};
  findings.portSharers = "dunmere.exe (pid 31), x\x1b[2J (pid 32)";
  const std::string named = "dunmere.exe (pid 31), x\\x1b[2J (pid 32)";
  EXPECT_NE(DoctorText(findings).find("UDP port 13579: also held by " + named +
                                      ": replies to this host's address reach only one of them\n"),
            std::string::npos)
      << DoctorText(findings);
  // rfind at 0 checks that the diagnosis starts with this line.
  EXPECT_EQ(Diagnosis(findings).front().front().rfind("UDP port 13579 is also held by " + named, 0),
            0u)
      << Diagnosis(findings).front().front();
  EXPECT_NE(DoctorJson(findings).find("\"port\": {\"canBind\": true, \"alsoHeldBy\": "
                                      "\"dunmere.exe (pid 31), x\\u001b[2J (pid 32)\"},"),
            std::string::npos)
      << DoctorJson(findings);
}

TEST(Diagnosis, ReportListsInterfacesTheRouteAndEverySearch) {
  // vlan0 is where the group is routed, and its broadcast search heard Alpha; vlan1 heard nothing.
  const DoctorFindings findings{
      {Checked(kNear, {}, {Adapter("Alpha", "10.213.1.10", "10.213.1.1")}), Checked(kFar, {}, {})},
      kNear.address,
      "",
      {}};
  // Everything before "Diagnosis:" is checked whole. It lists the interfaces with the group route
  // marked, the port, the firewall, then each interface's group and broadcast search with one
  // indented line per adapter.
  EXPECT_EQ(DoctorText(findings).substr(0, DoctorText(findings).find("Diagnosis:")),
            "Interfaces (IPv4, up, not loopback):\n"
            "  vlan0  10.213.1.1  netmask 255.255.255.0  <- the group 224.0.0.1 is routed here "
            "(the window's search)\n"
            "  vlan1  10.214.1.1  netmask 255.255.255.0\n"
            "UDP port 13579: can be bound\n"
            "Firewall: not examined\n"
            "Searches:\n"
            "  from vlan0 (10.213.1.1) to 224.0.0.1: no adapter\n"
            "  from vlan0 (10.213.1.1) to 10.213.1.255: 1 adapter\n"
            "    \"Alpha\" 10.213.1.10 (02:00:5e:10:00:01)\n"
            "  from vlan1 (10.214.1.1) to 224.0.0.1: no adapter\n"
            "  from vlan1 (10.214.1.1) to 10.214.1.255: no adapter\n");
  // The JSON keeps the same order per interface: name, address, netmask, whether the group is
  // routed there, then the group and broadcast searches with their found lists.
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
  // Shared ids are written as lowercase, colon-separated hex.
  shared.sharedAddresses = {{"10.213.1.10", {{2, 0, 0x5e, 0x10, 0, 1}, {0xAA, 0, 0, 0, 0, 0xFF}}}};
  EXPECT_NE(DoctorJson(shared).find("\"sharedAddresses\": [{\"ip\": \"10.213.1.10\", \"ids\": "
                                    "[\"02:00:5e:10:00:01\", \"aa:00:00:00:00:ff\"]}],"),
            std::string::npos)
      << DoctorJson(shared);

  // Names that would read as more adapters, or as none, in the list of a search.
  DoctorFindings names = findings;
  // These are a name with a space, an empty name and one with a quote. Each is quoted, and the
  // inner quote is escaped as \x22, so the list still reads one adapter a line.
  names.interfaces[1].byGroup.found = {Adapter("NAS 1", "10.214.1.20", "10.214.1.1"),
                                       Adapter("", "10.214.1.21", "10.214.1.1"),
                                       Adapter("a\" b", "10.214.1.22", "10.214.1.1")};
  EXPECT_NE(DoctorText(names).find("  from vlan1 (10.214.1.1) to 224.0.0.1: 3 adapters\n"
                                   "    \"NAS 1\" 10.214.1.20 (02:00:5e:10:00:01)\n"
                                   "    \"\" 10.214.1.21 (02:00:5e:10:00:01)\n"
                                   "    \"a\\x22 b\" 10.214.1.22 (02:00:5e:10:00:01)\n"),
            std::string::npos)
      << DoctorText(names);

  // Many adapters: a line each for the first ten, long names cut, then the count of the rest.
  // No line of the searches is long.
  DoctorFindings many = findings;
  FoundAdapters forty;
  // Forty adapters with 71- or 72-character names are heard by both of vlan0's searches.
  for (int i = 0; i < 40; ++i)
    forty.push_back(Adapter(std::string(70, 'n') + std::to_string(i),
                            "10.213.1." + std::to_string(100 + i), "10.213.1.1"));
  many.interfaces[0].byGroup.found = forty;
  many.interfaces[0].byBroadcast.found = forty;
  const std::string text = DoctorText(many);
  // This takes vlan0's searches alone: from the heading up to vlan1's first search.
  const std::string searches =
      text.substr(text.find("Searches:"), text.find("  from vlan1") - text.find("Searches:"));
  // The lines are the heading, then for each of the two searches its header, ten adapters and the
  // count line: 1 + 2 × 12 = 25.
  EXPECT_EQ(std::count(searches.begin(), searches.end(), '\n'), 1 + 2 * (1 + 10 + 1)) << searches;
  // A long name is cut to its first 40 characters, with "..." after the closing quote.
  EXPECT_NE(searches.find("  from vlan0 (10.213.1.1) to 224.0.0.1: 40 adapters\n    \"" +
                          std::string(40, 'n') + "\"... 10.213.1.100 (02:00:5e:10:00:01)\n"),
            std::string::npos)
      << searches;
  // The rest, 40 - 10 = 30, is one line, then the broadcast search follows at once.
  EXPECT_NE(searches.find("\n    and 30 more (doctor --json lists them all)\n  from vlan0 "
                          "(10.213.1.1) to 10.213.1.255: 40 adapters\n"),
            std::string::npos)
      << searches;
  // end - start is each line's length without its newline.
  for (size_t start = 0, end; (end = searches.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LT(end - start, 100u) << searches.substr(start, end - start);
  // The JSON is not cut: the last adapter's full name is there.
  EXPECT_NE(DoctorJson(many).find(std::string(70, 'n') + "39"), std::string::npos);

  // Default findings have no interface and no search.
  const std::string alone = DoctorText(DoctorFindings{});
  EXPECT_EQ(alone.find("Searches:"), std::string::npos) << "no heading over no search: " << alone;
  EXPECT_NE(alone.find("Interfaces (IPv4, up, not loopback):\n  none\n"), std::string::npos);
}

}  // namespace
