// What doctor makes of the window's own endpoint: a held port is known by the set-up step that
// failed, and the searches from the interfaces are not run then.
#include "cli/doctor/doctor.h"
#include "cli/output/records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/net/link_fixture.h"

namespace {

EndpointFailure windowEndpointFailure;
int searchOpenings = 0;

// The window's endpoint is the one opened without a local address; each search opens one at an
// interface's address.
EndpointOpening OpenEndpoint(const EndpointConfig& config) {
  if (!config.bindAddress) return {LinkTest::EndpointFor(config), windowEndpointFailure};
  ++searchOpenings;
  return {LinkTest::EndpointFor(config), {}};
}

std::vector<LocalInterface> OneInterface() {
  return {{"vlan0", {10, 213, 1, 1}, {255, 255, 255, 0}}};
}

std::optional<AddressOctets> NoRoute(const AddressOctets&) {
  return std::nullopt;
}

using DoctorTest = LinkTest;

TEST_F(DoctorTest, AHeldPortIsKnownByTheFailedStep) {
  const struct {
    EndpointFailure failure;
    bool portHeld;
  } cases[] = {
      {{}, false},
      {{EndpointStep::kBindPort, 98, "bind to port 13579 failed: Address already in use"}, true},
      // The text is for a person and may be worded otherwise; the step decides.
      {{EndpointStep::kBindPort, 10048, "port 13579 is in use by another program"}, true},
      {{EndpointStep::kBindSendSocket, 99,
        "bind of the send socket to the chosen address failed: Cannot assign requested address"},
       false},
      {{EndpointStep::kJoinGroup, 19, "joining the group 224.0.0.1 failed: No such device"}, false},
  };
  CliPlatform platform;
  platform.endpoint.open = OpenEndpoint;
  platform.host.interfaces = OneInterface;
  platform.host.routeSource = NoRoute;
  CliOptions options;
  options.listenMs = 100;
  for (const auto& c : cases) {
    windowEndpointFailure = c.failure;
    searchOpenings = 0;
    Session session(options, platform, stdout, stderr);
    const DoctorFindings findings = Examine(session);
    EXPECT_EQ(findings.portFailure, c.portHeld ? c.failure.text : "") << c.failure.text;
    EXPECT_EQ(searchOpenings, c.portHeld ? 0 : 2) << c.failure.text;
  }
}

// Where the group cannot be joined, the search by the broadcast address still runs and reads
// the replies to this host's address; only the search by the group fails.
EndpointOpening NoGroup(const EndpointConfig& config) {
  return {LinkTest::EndpointFor(config),
          {EndpointStep::kJoinGroup, 19, "joining the group 224.0.0.1 failed: No such device"}};
}

TEST_F(DoctorTest, WithoutTheGroupTheBroadcastSearchRunsAllTheSame) {
  CliPlatform platform;
  platform.endpoint.open = NoGroup;
  platform.host.interfaces = OneInterface;
  platform.host.routeSource = NoRoute;
  CliOptions options;
  options.listenMs = 100;
  Session session(options, platform, stdout, stderr);
  const DoctorFindings findings = Examine(session);
  ASSERT_EQ(findings.interfaces.size(), 1u);
  EXPECT_EQ(findings.portFailure, "");
  EXPECT_EQ(findings.interfaces[0].byGroup.failure,
            "the UDP endpoint could not be set up: joining the group 224.0.0.1 failed: No such "
            "device");
  EXPECT_EQ(findings.interfaces[0].byBroadcast.failure, "");
  EXPECT_EQ(link.sent.size(), 3u) << "the broadcast search's requests";
}

// A host that answers with a real adapter's identity at an address of its own (outside the
// subnet): doctor warns of the identity at two addresses, and neither looks up the names nor
// connects to the ports of either, nor advises a command for them; the adapter it can tell
// apart is checked.
std::vector<std::string> namesAsked;
std::vector<PortProbe> portsProbed;

NameAnswers NoNames(const std::vector<std::string>& names, int) {
  namesAsked = names;
  return NameAnswers(names.size());
}

std::vector<PortAnswer> AllRefuse(const std::vector<PortProbe>& probes, int) {
  portsProbed = probes;
  return std::vector<PortAnswer>(probes.size(), PortAnswer::kRefuses);
}

TEST_F(DoctorTest, AnAdapterThatAHostPosesAsIsWarnedOfAndNeitherCheckedNorAdvised) {
  const ShareReach reach{NoNames, AllRefuse, nullptr};
  CliPlatform platform;
  platform.endpoint.open = OpenEndpoint;
  platform.host.interfaces = OneInterface;
  platform.host.routeSource = NoRoute;
  platform.shareReach = &reach;
  windowEndpointFailure = {};
  CliOptions options;
  options.listenMs = 100;
  // To the tag of the search from the interface.
  const Tag own = OwnTagFor({10, 213, 1, 1});
  link.QueueDatagram(SearchReply(own.bytes, DeviceTagFor(203, 0, 113, 7), "NAS-STUDI0"));
  link.QueueDatagram(SearchReply(own.bytes, DeviceTagFor(10, 213, 1, 20), "NAS-STUDIO"));
  link.QueueDatagram(SearchReply(own.bytes, DeviceTagFor(10, 213, 1, 21, 0xB0), "LOBBY"));
  Session session(options, platform, stdout, stderr);
  const DoctorFindings findings = Examine(session);
  EXPECT_EQ(namesAsked, std::vector<std::string>{"LOBBY"});
  ASSERT_EQ(portsProbed.size(), 2u);
  EXPECT_EQ(portsProbed[0].address, (AddressOctets{10, 213, 1, 21}));
  EXPECT_EQ(findings.ambiguousIps, (std::set<std::string>{"10.213.1.20", "203.0.113.7"}));
  const std::string text = DoctorText(findings);
  EXPECT_NE(text.find("  - the identity a0:a1:a2:a3:a4:a5 answers at 2 addresses (203.0.113.7, "
                      "10.213.1.20)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    doctor checks none of their shares and advises nothing for them"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("203.0.113.7 --ip"), std::string::npos) << text;
  // Only the adapter told apart is among the shares' findings and troubles.
  EXPECT_EQ(text.find("\"NAS-STUDI0\" at 203.0.113.7"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"NAS-STUDIO\" at 10.213.1.20"), std::string::npos) << text;
  EXPECT_NE(text.find("    \"LOBBY\" at 10.213.1.21\n"), std::string::npos) << text;
  EXPECT_NE(DoctorJson(findings).find("\"spreadIdentities\": [{\"id\": \"a0:a1:a2:a3:a4:a5\", "
                                      "\"ips\": [\"203.0.113.7\", \"10.213.1.20\"]}]"),
            std::string::npos);
}

}  // namespace
