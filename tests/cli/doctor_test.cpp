// What doctor makes of the window's own endpoint: a held port is known by the set-up step that
// failed, and the searches from the interfaces are not run then.
#include "cli/doctor/doctor.h"

#include <gtest/gtest.h>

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

}  // namespace
