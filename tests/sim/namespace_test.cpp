// dunmere-sim on a virtual LAN: the simulator in the adapters' namespace, this test's own
// client in the host namespace, real multicast between them over a veth pair.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "sim/adapter.h"
#include "sim/event_log.h"
#include "sim/send_queue.h"
#include "sim/sender_limit.h"
#include "tests/sim/probe_client.h"
#include "tests/sim/request_builders.h"
#include "tests/sim/virtual_lan.h"

namespace {

using simtest::Bytes;
using simtest::DeviceTagOf;
using simtest::TagAt;

// Set by main to the virtual LAN before any test runs; every test dereferences it without a check.
simtest::VirtualLan* g_lan = nullptr;

const Tag kClient = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 10, 213, 1, 1};
// The same six bytes as the id= given to adapters below; DeviceTagOf joins them with an address to
// give the device tag replies carry at offset 11.
const std::array<uint8_t, 6> kIdentity = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Reads from offset up to the first zero byte, which is how the netmask at 24 and the gateway at
// 40 are compared as text.
std::string TextAt(const Bytes& datagram, size_t offset) {
  return std::string(reinterpret_cast<const char*>(&datagram[offset]));
}

// Matches on a reply's first byte; an empty datagram never matches.
std::function<bool(const Bytes&)> Opcode(uint8_t opcode) {
  return [opcode](const Bytes& datagram) { return !datagram.empty() && datagram[0] == opcode; };
}

// Each test calls Start with the simulator's arguments; TearDown sends SIGTERM, expects exit
// status 0 and a stop line in the log, and prints the whole log only when the test failed.
class SimulatorOnLan : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& arguments) {
    std::string error;
    ASSERT_TRUE(sim_.Start(*g_lan, arguments, error)) << error;
  }
  void TearDown() override {
    EXPECT_EQ(sim_.Stop(SIGTERM), 0) << "dunmere-sim should stop cleanly on SIGTERM";
    const std::string log = sim_.Log();
    EXPECT_NE(log.find("\nstop t="), std::string::npos) << log;
    if (HasFailure()) std::fprintf(stderr, "dunmere-sim log:\n%s\n", log.c_str());
  }

  simtest::SimulatorProcess sim_;
};

TEST_F(SimulatorOnLan, EveryAdapterAnswersASearchWithItsFields) {
  Start({"--hex", "--adapter", "name=NAS-One,ip=10.213.1.10,id=00:11:22:33:44:55", "--adapter",
         "name=NAS-Two,ip=10.213.2.10,netmask=255.255.0.0,gateway=10.213.0.1,dhcp=1"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  const Bytes request = simtest::SearchRequest(kClient);
  client.Send(request);
  const std::vector<Bytes> replies = client.Collect(700);
  ASSERT_EQ(replies.size(), 2u);

  for (const Bytes& reply : replies) {
    ASSERT_GE(reply.size(), 60u);
    EXPECT_EQ(reply[0], kSearchReply);
    EXPECT_EQ(TagAt(reply, 1), kClient);
    // The little-endian 32-bit value at 56 is the length of the name after the 60-byte header, so
    // NAS-One's reply is 60 + 7 = 67 bytes.
    EXPECT_EQ(reply.size(), 60u + ReadLittleEndian32(&reply[56]));
    const std::string name(reply.begin() + 60, reply.end());
    if (name == "NAS-One") {
      EXPECT_EQ(TagAt(reply, 11), DeviceTagOf(kIdentity, {10, 213, 1, 10}));
      EXPECT_EQ(reply[21], '0');
      EXPECT_EQ(TextAt(reply, 24), "255.255.255.0");
      EXPECT_EQ(TextAt(reply, 40), "10.213.1.1");
    } else {
      EXPECT_EQ(name, "NAS-Two");
      EXPECT_EQ(TagAt(reply, 11),
                DeviceTagOf({0x02, 0x00, 0x5E, 0x10, 0x00, 0x02}, {10, 213, 2, 10}));
      EXPECT_EQ(reply[21], '1');
      EXPECT_EQ(TextAt(reply, 24), "255.255.0.0");
      EXPECT_EQ(TextAt(reply, 40), "10.213.0.1");
    }
  }
  // The search is 11 bytes, its opcode and the 10-byte client tag; the source port after the colon
  // is left unmatched.
  EXPECT_TRUE(sim_.WaitForLog("recv op=1 len=11 from=10.213.1.1:", 1000));
  EXPECT_TRUE(sim_.WaitForLog(" hex=" + HexText(request.data(), request.size()) + " ", 1000));
  EXPECT_TRUE(sim_.WaitForLog("send op=2 len=67 to=224.0.0.1:13579 adapter=NAS-One", 1000));
}

TEST_F(SimulatorOnLan, LoginThenStaticAddressMovesTheAdapter) {
  Start({"--adapter",
         "name=NAS,ip=10.213.1.10,id=00:11:22:33:44:55,password=secret,shares=music:photos"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  const Tag before = DeviceTagOf(kIdentity, {10, 213, 1, 10});
  const Tag after = DeviceTagOf(kIdentity, {10, 213, 2, 20});

  client.Send(
      simtest::StaticAddressRequest(kClient, before, "10.213.2.20", "255.255.255.0", "10.213.2.1"));
  // No reply within 400 ms shows the address request is ignored until a login is accepted.
  EXPECT_FALSE(client.WaitFor(Opcode(kAddressReply), 400)) << "no address change before a login";

  client.Send(simtest::LoginRequest(kClient, before, "admin", "secret"));
  const auto login = client.WaitFor(Opcode(kDeviceReply), 1000);
  ASSERT_TRUE(login);
  // A login reply is 29 bytes: opcode, client tag at 1, device tag at 11, and byte 28 expected to
  // be 1 for the right password.
  ASSERT_EQ(login->size(), 29u);
  EXPECT_EQ(TagAt(*login, 1), kClient);
  EXPECT_EQ(TagAt(*login, 11), before);
  EXPECT_EQ((*login)[28], 1);

  client.Send(
      simtest::StaticAddressRequest(kClient, before, "10.213.2.20", "255.255.255.0", "10.213.2.1"));
  const auto moved = client.WaitFor(Opcode(kAddressReply), 1000);
  ASSERT_TRUE(moved);
  EXPECT_EQ(TagAt(*moved, 1), kClient);
  // The device tag is built from the address, so the reply already names the adapter by its tag
  // for 10.213.2.20.
  EXPECT_EQ(TagAt(*moved, 11), after);

  client.Send(simtest::SearchRequest(kClient));
  const auto search = client.WaitFor(Opcode(kSearchReply), 1000);
  ASSERT_TRUE(search);
  EXPECT_EQ(TagAt(*search, 11), after);
  EXPECT_EQ(TextAt(*search, 40), "10.213.2.1");

  client.Send(simtest::ShareListRequest(kClient, before));
  EXPECT_FALSE(client.WaitFor(Opcode(kDeviceReply), 400)) << "the old tag no longer reaches it";
  client.Send(simtest::ShareListRequest(kClient, after));
  const auto shares = client.WaitFor(Opcode(kDeviceReply), 1000);
  ASSERT_TRUE(shares);
  EXPECT_EQ(std::string(shares->begin() + 28, shares->end()), "music:photos");
}

TEST_F(SimulatorOnLan, ReplyToSenderReachesAClientBoundToItsOwnAddress) {
  Start({"--reply-to", "sender", "--adapter", "name=NAS,ip=10.213.1.10"});
  simtest::ProbeClient client("10.213.1.1");
  ASSERT_TRUE(client.ok());
  client.Send(simtest::SearchRequest(kClient));
  const auto reply = client.WaitFor(Opcode(kSearchReply), 1000);
  ASSERT_TRUE(reply);
  EXPECT_EQ(TagAt(*reply, 1), kClient);
  EXPECT_TRUE(sim_.WaitForLog("send op=2 len=63 to=10.213.1.1:13579 adapter=NAS", 1000));
}

// A source forged by a flood would have its replies all the same: each source has at most so
// many requests a second answered.
TEST_F(SimulatorOnLan, ReplyToSenderAnswersASourceAtMostSoOftenASecond) {
  Start({"--reply-to", "sender", "--adapter", "name=NAS,ip=10.213.1.10"});
  simtest::ProbeClient client("10.213.1.1");
  ASSERT_TRUE(client.ok());
  constexpr int kSent = 100;
  for (int i = 0; i < kSent; ++i) client.Send(simtest::SearchRequest(kClient));
  const size_t replies = client.Collect(1500).size();
  // The requests may fall into two seconds of the simulator's, hardly more.
  EXPECT_GE(replies, 1u);
  // A burst of 100 from one source: at most kRequestsPerSenderPerSecond are answered in each
  // simulator second it spans, and at least one is.
  EXPECT_LE(replies, size_t(2 * kRequestsPerSenderPerSecond));
  EXPECT_TRUE(sim_.WaitForLog("drop not answered: more than " +
                                  std::to_string(kRequestsPerSenderPerSecond) +
                                  " requests a second from 10.213.1.1, whose replies go to it",
                              1000));
}

// A source's requests within its count still draw a reply from every adapter: the replies of a
// second to senders are bounded together, however many adapters answer (here 200, 16 searches:
// 3,200 replies without the bound).
TEST_F(SimulatorOnLan, ReplyToSenderBoundsTheRepliesOfASecondToAllSources) {
  std::vector<std::string> arguments = {"--reply-to", "sender"};
  for (int i = 0; i < 200; ++i) {
    arguments.push_back("--adapter");
    arguments.push_back("name=NAS" + std::to_string(i) + ",ip=10.213." + std::to_string(2 + i / 100) +
                        "." + std::to_string(10 + i % 100));
  }
  Start(arguments);
  simtest::ProbeClient client("10.213.1.1");
  ASSERT_TRUE(client.ok());
  // Exactly the per-source count, so no search is dropped for its source and only the bound on all
  // replies limits what comes back.
  for (int i = 0; i < kRequestsPerSenderPerSecond; ++i)
    client.Send(simtest::SearchRequest(kClient));
  const size_t replies = client.Collect(2500).size();
  // The requests may fall into two seconds of the simulator's, hardly more.
  EXPECT_GE(replies, 1u);
  EXPECT_LE(replies, 2 * kRepliesToSendersPerSecond);
  EXPECT_TRUE(sim_.WaitForLog(" replies for this request: more than " +
                                  std::to_string(kRepliesToSendersPerSecond) +
                                  " replies a second to senders",
                              1000));
}

// Junk logged in full (--hex) as fast as it comes: the log takes its bytes a second, and says
// how many lines it dropped.
TEST_F(SimulatorOnLan, AFloodOfDatagramsWritesABoundedLog) {
  // Timed from before Start so the elapsed seconds cover the whole log, startup included.
  const auto started = std::chrono::steady_clock::now();
  Start({"--hex", "--adapter", "name=NAS,ip=10.213.1.10"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  const Bytes junk(1400, 9);  // no request: a recv line of some 2900 bytes and a drop line
  while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1500)) {
    client.Send(junk);
    usleep(200);
  }
  // Waiting 1.1 s puts the search below in a later second than the last junk, whichever second the
  // flood ended in.
  usleep(1100 * 1000);
  client.Send(simtest::SearchRequest(kClient));  // a line of a later second tells the drops
  EXPECT_TRUE(sim_.WaitForLog(" lines dropped: more than " + std::to_string(kLogBytesPerSecond) +
                                  " bytes of log in a second",
                              2000));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  const size_t written = sim_.Log().size();
  // The seconds are truncated, so seconds + 2 covers the partial seconds at both ends; 2.7 s
  // elapsed gives 2 and a bound of four seconds' budget.
  EXPECT_LE(written, kLogBytesPerSecond * size_t(seconds + 2))
      << "after " << seconds << " s (the budget counts each line without its time)";
}

TEST_F(SimulatorOnLan, LateRepliesComeAfterTheirFloodAndForeignDatagram) {
  // For one share-list request the test expects nothing for about the 300 ms command delay, then
  // datagrams of opcode 7, then one of opcode 2, then the device reply last.
  Start(
      {"--adapter",
       "name=NAS,ip=10.213.1.10,id=00:11:22:33:44:55,command-delay=300,flood=100,foreign-first=2"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  const auto sent = std::chrono::steady_clock::now();
  client.Send(simtest::ShareListRequest(kClient, DeviceTagOf(kIdentity, {10, 213, 1, 10})));
  ASSERT_TRUE(client.WaitFor(Opcode(7), 1000)) << "the flood";
  const auto firstFlood = std::chrono::steady_clock::now();
  // WaitFor took the first flood datagram, so rest holds what follows it and ends with the foreign
  // datagram and the reply.
  std::vector<Bytes> rest = client.Collect(1200);
  ASSERT_GE(rest.size(), 2u);
  EXPECT_EQ(rest[rest.size() - 2][0], 2) << "the foreign datagram just before the reply";
  EXPECT_EQ(rest.back()[0], kDeviceReply);
  for (size_t i = 0; i + 2 < rest.size(); ++i) EXPECT_EQ(rest[i][0], 7);
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(firstFlood - sent).count(), 250)
      << "the flood waits for the command delay";
}

// Two floods of a minute for one search are more than the send queue holds: it takes what fits
// and the log counts the rest in one line.
TEST_F(SimulatorOnLan, RepliesBeyondTheSendQueueAreDroppedWithOneLogLine) {
  Start({"--adapter", "name=A,ip=10.213.1.10,search-flood=60000", "--adapter",
         "name=B,ip=10.213.1.11,search-flood=60000"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  client.Send(simtest::SearchRequest(kClient));
  const size_t perAdapter = 60000 / kFloodIntervalMs + 1;
  // Each adapter's flood counts as 60000 / kFloodIntervalMs + 1 datagrams; the expected line names
  // how many of both adapters' total did not fit in kSendQueueMaxDatagrams.
  const std::string dropped = "drop " + std::to_string(2 * perAdapter - kSendQueueMaxDatagrams) +
                              " of " + std::to_string(2 * perAdapter) +
                              " datagrams for this request: send queue full";
  EXPECT_TRUE(sim_.WaitForLog(dropped, 2000)) << dropped;
  EXPECT_TRUE(client.WaitFor(Opcode(7), 1000)) << "what fits is sent";
  const std::string log = sim_.Log();
  // First and last drop lines at the same offset means exactly one, since WaitForLog above found
  // at least one.
  EXPECT_EQ(log.find("\ndrop "), log.rfind("\ndrop ")) << "one line for the request";
}

TEST_F(SimulatorOnLan, MalformedRequestsAreLoggedAndDropped) {
  Start({"--adapter", "name=NAS,ip=10.213.1.10"});
  simtest::ProbeClient client;
  ASSERT_TRUE(client.ok());
  // Four bytes, shorter than an opcode and a 10-byte client tag: logged, then dropped with no
  // reply.
  client.Send({kDeviceRequest, 1, 2, 3});
  client.Send(Bytes(5000, kSearchRequest));  // a search request, with junk after it
  const auto reply = client.WaitFor(Opcode(kSearchReply), 1000);
  ASSERT_TRUE(reply) << "the long search is still a search";
  EXPECT_TRUE(sim_.WaitForLog("recv op=3 len=4 ", 1000));
  EXPECT_TRUE(sim_.WaitForLog("drop request shorter than its client tag", 1000));
  EXPECT_TRUE(sim_.WaitForLog("recv op=1 len=5000 ", 1000));
}

TEST(SimulatorStop, SigintStopsItToo) {
  simtest::SimulatorProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start(*g_lan, {"--adapter", "name=NAS,ip=10.213.1.10"}, error)) << error;
  EXPECT_EQ(sim.Stop(SIGINT), 0);
}

// The number of processes inside the namespace, as `ip netns pids` lists them.
int ProcessesIn(const std::string& ns) {
  // Errors from ip go to /dev/null, so a missing namespace reads as 0 lines; -1 only when popen
  // itself fails.
  FILE* list = popen(("ip netns pids " + ns + " 2>/dev/null").c_str(), "r");
  if (list == nullptr) return -1;
  int count = 0;
  char line[64];
  while (std::fgets(line, sizeof line, list) != nullptr) ++count;
  pclose(list);
  return count;
}

TEST(SimulatorStop, ASimulatorEndsWithTheTestThatStartedIt) {
  const std::string adapters = g_lan->name() + "-adapters";
  ASSERT_EQ(ProcessesIn(adapters), 0) << "an earlier simulator is still running";
  int channel[2];
  // Without O_CLOEXEC the simulator would inherit the write end, and the read loop below would see
  // no end of file until the simulator closed it too.
  ASSERT_EQ(pipe2(channel, O_CLOEXEC), 0);  // the simulator must not hold it open
  const pid_t test = fork();
  if (test == 0) {
    // A test process that dies by SIGKILL, its destructors never run.
    close(channel[0]);
    simtest::SimulatorProcess sim;
    std::string error;
    // The log path on the first line, then "ready" or why not.
    const bool ready = sim.Start(*g_lan, {"--adapter", "name=NAS,ip=10.213.1.10"}, error);
    const std::string report = sim.LogPath() + "\n" + (ready ? "ready" : error);
    // _exit rather than exit, so the child runs none of the atexit handlers or static destructors
    // copied from the parent.
    if (write(channel[1], report.data(), report.size()) < 0) _exit(1);
    close(channel[1]);
    pause();
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char chunk[256];
  // Reads until end of file, which comes once the child closes its write end after the report.
  for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, got);
  close(channel[0]);
  // Killed while in pause(), so the child's SimulatorProcess is never destroyed and the simulator
  // must end on its own.
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  const std::string logPath = report.substr(0, report.find('\n'));
  // The error file sits beside the log with the part after the last dot replaced: /tmp/sim-1.log
  // gives /tmp/sim-1.err.
  const std::string errorPath = logPath.substr(0, logPath.rfind('.')) + ".err";
  ASSERT_EQ(report.substr(logPath.size()), "\nready");

  int left = ProcessesIn(adapters);
  // Polls every 20 ms for up to 5 s, 250 checks, for the namespace to empty.
  for (int waited = 0; left != 0 && waited < 5000; waited += 20) {
    usleep(20000);
    left = ProcessesIn(adapters);
  }
  EXPECT_EQ(left, 0) << "the simulator outlived the test that started it";
  // The killed child left these files behind, so the parent removes them.
  std::remove(logPath.c_str());
  std::remove(errorPath.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A non-empty reason skips every test, exiting with kSkipExitCode instead of a failure.
  const std::string why = simtest::WhyNamespacesCannotRun();
  if (!why.empty()) {
    std::fprintf(stderr, "sim_namespace_test: skipped: %s\n", why.c_str());
    return simtest::kSkipExitCode;
  }
  // Named from this process id, so each run sets up its own LAN; the simulator's namespace is that
  // name plus -adapters.
  auto lan = std::make_unique<simtest::VirtualLan>("simt" + std::to_string(getpid()));
  if (!lan->ok() || !lan->EnterHost()) {
    std::fprintf(stderr, "sim_namespace_test: could not set up the virtual LAN %s\n",
                 lan->name().c_str());
    return 1;
  }
  g_lan = lan.get();
  const int result = RUN_ALL_TESTS();
  // Destroyed after every test has run, before main returns their result.
  lan.reset();
  return result;
}
