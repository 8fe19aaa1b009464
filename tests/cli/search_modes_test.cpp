// The pure parts of the broadcast and sweep searches: networks and their host addresses, and the
// sweep's link, which paces a search's requests over every host and still reads every reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/ipv4/ipv4_networks.h"
#include "cli/run_command.h"
#include "cli/session/session.h"
#include "cli/search_modes/sweep_link.h"
#include "net/adapter_search.h"
#include "net/client_tag.h"
#include "tests/net/link_fixture.h"

namespace {

TEST(Ipv4Networks, ParsesNetworksAndRefusesAnythingElse) {
  const struct {
    const char* text;
    const char* parsed;  // nullptr: refused
  } cases[] = {
      {"10.0.3.0/24", "10.0.3.0/24"},
      {"10.0.3.77/24", "10.0.3.0/24"},
      {"192.168.0.0/16", "192.168.0.0/16"},
      {"10.1.2.3/32", "10.1.2.3/32"},
      {"0.0.0.0/0", "0.0.0.0/0"},
      {"10.0.3.0/33", nullptr},
      {"10.0.3.0", nullptr},
      {"10.0.3.0/", nullptr},
      {"10.0.3.0/-1", nullptr},
      {"10.0.3/24", nullptr},
      {"10.0.3.0/2x", nullptr},
      {"10.0.3.0/024", nullptr},
  };
  for (const auto& c : cases) {
    const auto network = ParseNetwork(c.text);
    if (c.parsed)
      EXPECT_EQ(network ? NetworkText(*network) : "refused", c.parsed) << c.text;
    else
      EXPECT_FALSE(network) << c.text;
  }
}

TEST(Ipv4Networks, HostAddressesAndBroadcastOfEachSize) {
  const struct {
    AddressOctets address, netmask;
    size_t hosts;
    const char* first;
    const char* last;
    const char* broadcast;
  } cases[] = {
      {{10, 213, 1, 1}, {255, 255, 255, 0}, 254, "10.213.1.1", "10.213.1.254", "10.213.1.255"},
      {{172, 16, 9, 9}, {255, 255, 0, 0}, 65534, "172.16.0.1", "172.16.255.254", "172.16.255.255"},
      {{10, 0, 0, 77}, {255, 255, 255, 248}, 6, "10.0.0.73", "10.0.0.78", "10.0.0.79"},
      {{10, 0, 0, 5}, {255, 255, 255, 254}, 2, "10.0.0.4", "10.0.0.5", "10.0.0.5"},
      {{10, 0, 0, 5}, {255, 255, 255, 255}, 1, "10.0.0.5", "10.0.0.5", "10.0.0.5"},
  };
  for (const auto& c : cases) {
    const Ipv4Network network = NetworkOf(c.address, c.netmask);
    const std::vector<AddressOctets> hosts = HostAddresses(network);
    ASSERT_EQ(hosts.size(), c.hosts) << NetworkText(network);
    EXPECT_EQ(AddressString(hosts.front()), c.first);
    EXPECT_EQ(AddressString(hosts.back()), c.last);
    EXPECT_EQ(AddressString(BroadcastAddress(network)), c.broadcast);
    EXPECT_TRUE(NetworkHolds(network, c.address));
  }
  EXPECT_FALSE(NetworkHolds(*ParseNetwork("10.213.1.0/24"), {10, 213, 2, 1}));
  EXPECT_TRUE(NetworkHolds(*ParseNetwork("10.213.0.0/16"), {10, 213, 2, 1}));
}

// A sweep sends to no address of this host, nor to its subnets' network and broadcast
// addresses, which a wider --sweep network holds among its host addresses.
TEST(Ipv4Networks, SweepTargetsLeaveOutTheHostAndItsSubnetsEdges) {
  const std::vector<LocalInterface> locals = {
      {"eth0", {10, 0, 3, 1}, {255, 255, 255, 0}},
      {"eth1", {10, 0, 8, 5}, {255, 255, 255, 254}},  // a /31: both its addresses are hosts'
  };
  const struct {
    const char* network;
    size_t count;
    std::vector<AddressOctets> leftOut;
    std::vector<AddressOctets> kept;
  } cases[] = {
      {"10.0.0.0/16",
       65534 - 4,
       {{10, 0, 3, 0}, {10, 0, 3, 255}, {10, 0, 3, 1}, {10, 0, 8, 5}},
       {{10, 0, 3, 2}, {10, 0, 3, 254}, {10, 0, 8, 4}, {10, 0, 2, 255}, {10, 0, 4, 0}}},
      {"10.0.3.0/24", 253, {{10, 0, 3, 1}}, {{10, 0, 3, 2}, {10, 0, 3, 254}}},
      {"10.0.3.128/25", 126, {{10, 0, 3, 255}}, {{10, 0, 3, 129}, {10, 0, 3, 254}}},
      {"10.0.2.0/23", 510 - 2, {{10, 0, 3, 1}, {10, 0, 3, 0}}, {{10, 0, 2, 255}}},
      {"192.168.1.0/24", 254, {}, {{192, 168, 1, 1}}},
  };
  for (const auto& c : cases) {
    const std::vector<AddressOctets> targets = SweepTargets(*ParseNetwork(c.network), locals);
    EXPECT_EQ(targets.size(), c.count) << c.network;
    for (const AddressOctets& address : c.leftOut)
      EXPECT_EQ(std::count(targets.begin(), targets.end(), address), 0)
          << c.network << " sends to " << AddressString(address);
    for (const AddressOctets& address : c.kept)
      EXPECT_EQ(std::count(targets.begin(), targets.end(), address), 1)
          << c.network << " leaves out " << AddressString(address);
  }
}

struct SweptDatagram {
  AddressOctets to;
  Bytes bytes;
  int64_t atMs;
};
std::vector<SweptDatagram> swept;
ScriptedLink* clock = nullptr;

void RecordSweep(const AddressOctets& to, const uint8_t* bytes, int count) {
  swept.push_back({to, Bytes(bytes, bytes + count), clock->NowMilliseconds()});
}

class SweepLinkTest : public LinkTest {
 protected:
  SweepLinkTest() {
    swept.clear();
    clock = &link;
  }
};

TEST_F(SweepLinkTest, EachRequestGoesToEveryHostAtMostAThousandASecond) {
  std::vector<AddressOctets> hosts = HostAddresses(*ParseNetwork("10.1.0.0/23"));  // 510
  SweepLink sweep(link, hosts, RecordSweep);
  const int64_t sendingMs = SweepLink::SendingMs(hosts.size(), 3);
  SearchForAdapters(sweep, OwnTag(), Listening::For(int(sendingMs) + 1000));

  EXPECT_TRUE(link.sent.empty()) << "nothing goes to the group";
  const Bytes request = {1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
  ASSERT_EQ(swept.size(), hosts.size() * 3);
  std::map<AddressOctets, int> perHost;
  for (size_t i = 0; i < swept.size(); ++i) {
    EXPECT_EQ(swept[i].bytes, request);
    EXPECT_EQ(swept[i].to, hosts[i % hosts.size()]) << "rounds in host order";
    ++perHost[swept[i].to];
    // Within any one second from a datagram on, at most 1,000 datagrams.
    if (i >= 1000) {
      EXPECT_GE(swept[i].atMs - swept[i - 1000].atMs, 1000) << i;
    }
  }
  EXPECT_EQ(perHost.size(), hosts.size());
  for (const auto& host : perHost) EXPECT_EQ(host.second, 3);
  EXPECT_LE(swept.back().atMs, sendingMs + 10);
}

// The schedule is a function of the count alone: the first datagram leaves at once, datagram n
// n ms after it, a round queued while the one before is still going out included. On a clock
// that polls take 1 ms of, each leaves at its very millisecond.
TEST_F(SweepLinkTest, DatagramNLeavesNMillisecondsAfterTheFirst) {
  const std::vector<AddressOctets> hosts = HostAddresses(*ParseNetwork("10.1.0.0/29"));  // 6
  link.WhenScriptRunsOut(PollOutcome::kNoDatagram, 1);
  SweepLink sweep(link, hosts, RecordSweep);
  const uint8_t request[] = {1, 2, 3};
  link.Pause(7);  // the first datagram leaves at 7 ms of the link's clock
  sweep.Send(request, 3);
  ASSERT_EQ(swept.size(), 1u) << "the first datagram leaves at once";
  ReceiveArea area;
  for (int poll = 0; poll < 3; ++poll) sweep.Poll(area);
  sweep.Send(request, 3);  // at 3 ms: the second round, while the first still goes out
  for (int poll = 0; poll < 20; ++poll) sweep.Poll(area);

  ASSERT_EQ(swept.size(), 2 * hosts.size());
  for (size_t n = 0; n < swept.size(); ++n) EXPECT_EQ(swept[n].atMs, 7 + int64_t(n)) << n;
  EXPECT_EQ(SweepLink::SendingMs(hosts.size(), 2), swept.back().atMs - swept.front().atMs);
}

TEST_F(SweepLinkTest, RepliesAreReadWhileTheSweepGoesOn) {
  const std::vector<AddressOctets> hosts = HostAddresses(*ParseNetwork("10.1.0.0/24"));
  // Replies come while the first round is still being sent, and once it is over.
  link.QueueNothing(5);
  link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 1, 0, 20), "early"));
  link.QueueDatagram(SearchReply(kForeignTag, DeviceTagFor(10, 1, 0, 21), "another instance"));
  link.QueueNothing(70);
  link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 1, 0, 200), "late"));
  SweepLink sweep(link, hosts, RecordSweep);
  const SearchOutcome outcome = SearchForAdapters(
      sweep, OwnTag(), Listening::For(int(SweepLink::SendingMs(hosts.size(), 3)) + 1200));

  std::vector<std::string> names;
  for (const FoundAdapter& adapter : outcome.adapters) names.push_back(adapter.name);
  EXPECT_EQ(names, (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(swept.size(), hosts.size() * 3);
}

// The modes' plan from each interface, up to the endpoint, which fails here so that nothing is
// sent: an interface's /16 is swept (a /15 is refused as bad input), and an endpoint that cannot
// be set up ends either mode with status 3.
LocalInterface planned{"vlan0", {172, 16, 0, 1}, {255, 255, 0, 0}};
std::vector<EndpointConfig> openings;
const EndpointFailure kPortHeld{EndpointStep::kBindPort, 98,
                                "bind to port 13579 failed: Address already in use"};

TEST(SearchModes, EachInterfaceIsPlannedAndAFailedEndpointEndsWithStatus3) {
  CliPlatform platform;
  platform.endpoint.open = [](const EndpointConfig& config) {
    openings.push_back(config);
    return EndpointOpening{nullptr, kPortHeld};
  };
  platform.host.interfaces = [] { return std::vector<LocalInterface>{planned}; };
  platform.host.routeSource = [](const AddressOctets&) { return std::optional<AddressOctets>(); };
  // watch plans its searches as search does.
  const struct {
    CliCommand command;
    SearchMode mode;
    AddressOctets netmask;
    int status;
    std::optional<AddressOctets> target;  // of the one opening; none when nothing was opened
    const char* err;
  } cases[] = {
      {CliCommand::kSearch,
       SearchMode::kSweep,
       {255, 255, 0, 0},
       3,
       std::nullopt,
       "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already "
       "in use\n"},
      {CliCommand::kSearch,
       SearchMode::kBroadcast,
       {255, 255, 0, 0},
       3,
       AddressOctets{172, 16, 255, 255},
       "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already "
       "in use\n"},
      {CliCommand::kSearch,
       SearchMode::kSweep,
       {255, 254, 0, 0},
       2,
       std::nullopt,
       "dunmere-cli: --sweep: the subnet 172.16.0.0/15 of vlan0 is wider than a /16; sweep a part "
       "of it, such as --sweep 172.16.0.0/24\n"},
      {CliCommand::kWatch,
       SearchMode::kBroadcast,
       {255, 255, 0, 0},
       3,
       AddressOctets{172, 16, 255, 255},
       "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address already "
       "in use\n"},
      {CliCommand::kWatch,
       SearchMode::kSweep,
       {255, 254, 0, 0},
       2,
       std::nullopt,
       "dunmere-cli: --sweep: the subnet 172.16.0.0/15 of vlan0 is wider than a /16; sweep a part "
       "of it, such as --sweep 172.16.0.0/24\n"},
  };
  for (const auto& c : cases) {
    openings.clear();
    planned.netmask = c.netmask;
    CliOptions options;
    options.command = c.command;
    options.searchMode = c.mode;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunCommand(options, platform, out, err), c.status);
    std::rewind(err);
    std::string said;
    for (int ch = std::getc(err); ch != EOF; ch = std::getc(err)) said += char(ch);
    EXPECT_EQ(said, c.err);
    EXPECT_EQ(openings.size(), c.status == 3 ? 1u : 0u);
    if (!openings.empty()) {
      EXPECT_EQ(openings[0].bindAddress, planned.address);
      EXPECT_EQ(openings[0].targetAddress, c.target);
    }
    std::fclose(out);
    std::fclose(err);
  }
}

TEST(SearchModes, RefusedSendsAreOneLineWithTheFirstOnesTextAndTheCountOfTheRest) {
  const std::string first = "sending to 10.99.0.1:13579 failed: Network is unreachable";
  EXPECT_EQ(RefusedSendsLine(0, ""), "");
  EXPECT_EQ(RefusedSendsLine(1, first), "dunmere-cli: " + first + "\n");
  EXPECT_EQ(RefusedSendsLine(2, first),
            "dunmere-cli: " + first + " (and 1 more request not sent)\n");
  EXPECT_EQ(RefusedSendsLine(3, first),
            "dunmere-cli: " + first + " (and 2 more requests not sent)\n");
}

}  // namespace
