// Runs of dunmere-cli take turns at port 13579: a command waits for the run that holds the port's
// lock (and says so on a terminal), within its deadline, unless the holder has not bound the
// port; a watch holds it for each search only, lets the runs that wait go first, and says once
// when its searches cannot run; the programs outside the lock are named where the port is
// refused or shared; and a group that cannot be joined stops only the searches that go to the
// group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/host/stop_signal.h"
#include "cli/run_command.h"
#include "cli/session/session.h"
#include "tests/cli/session_fixture.h"

namespace {

using namespace clitest;

// The lock as other runs hold it: before each turn of this run (the first, the second, ...) it
// is found held at so many attempts (none past the list's end; for good when negative), or it is
// unusable. Every step of the run on the lock and the endpoint is noted in `steps`.
struct ScriptedLock {
  std::vector<int> heldBeforeTurn;
  std::string holder;
  // The attempts of a turn at which the holder has not bound the port: those before this one.
  int withoutPortBefore = 0;
  std::string unusable;  // the reason, when the lock is unusable
  // Called at each attempt that finds the lock held, with the attempt's number in its turn.
  void (*onHeld)(int attempt) = nullptr;
  // The looks at the queue that find other runs waiting (for good when negative).
  int othersWaitFor = 0;
};
ScriptedLock lock;
size_t turn = 0;
int attempts = 0;
int queueLooks = 0;
std::vector<std::string> steps;
std::string holders;  // what the system tells of the port's other holders

PortLockAttempt TryLock() {
  if (!lock.unusable.empty()) return {PortLockAttempt::kUnusable, {}, true, lock.unusable};
  const int held = turn < lock.heldBeforeTurn.size() ? lock.heldBeforeTurn[turn] : 0;
  if (held < 0 || attempts < held) {
    const bool hasPort = attempts >= lock.withoutPortBefore;
    ++attempts;
    if (lock.onHeld) lock.onHeld(attempts);
    return {PortLockAttempt::kHeld, lock.holder, hasPort, {}};
  }
  steps.push_back("lock");
  attempts = 0;
  ++turn;
  return {PortLockAttempt::kTaken, {}, true, {}};
}
bool OthersWait() {
  ++queueLooks;
  return lock.othersWaitFor < 0 || queueLooks <= lock.othersWaitFor;
}
void Unlock() {
  steps.push_back("unlock");
}
void Close() {
  steps.push_back("close");
}
// The openings (counted from 1) whose bind another program refuses.
std::vector<size_t> refusedOpenings;
const EndpointFailure kRefusedBind = {EndpointStep::kBindPort, 98,
                                      "bind to port 13579 failed: Address already in use"};

// An opening as RecordOpening's, whose endpoint notes its closing.
EndpointOpening Open(const EndpointConfig& config) {
  steps.push_back("open");
  EndpointOpening opening = RecordOpening(config);
  opening.endpoint = LinkTest::EndpointFor(config, Close);
  if (std::count(refusedOpenings.begin(), refusedOpenings.end(), openings.size()))
    opening.failure = kRefusedBind;
  return opening;
}
std::string Holders() {
  return holders;
}

class PortTurns : public CliActionTest {
 protected:
  // The platform of CliActionTest with the scripted lock and an endpoint that notes its closing.
  static CliPlatform LockingPlatform(bool errorIsTerminal) {
    CliPlatform platform = ScriptedPlatform();
    platform.endpoint.open = Open;
    platform.endpoint.tryLockPort = TryLock;
    platform.endpoint.unlockPort = Unlock;
    platform.endpoint.othersWaitForPort = OthersWait;
    platform.endpoint.portHolders = Holders;
    platform.host.errorIsTerminal = errorIsTerminal;
    platform.user.promptPassword = NoTerminal;
    return platform;
  }

  PortTurns() { Reset(); }
  static void Reset() {
    lock = {};
    turn = 0;
    attempts = 0;
    queueLooks = 0;
    steps.clear();
    holders.clear();
    refusedOpenings.clear();
  }

  int RunWithLock(CliOptions options) {
    return RunCommand(options, LockingPlatform(errorIsTerminal), out.file(), err.file());
  }

  static CliOptions Search() {
    CliOptions options;
    options.command = CliCommand::kSearch;
    return options;
  }
};

const char kListed[] =
    "nas\t192.168.0.10\t255.255.255.0\t192.168.0.1\tstatic\t10.0.0.5\ta0:a1:a2:a3:a4:a5\n";

// The command waits, looking again every kPortLookMs, and on a terminal says for whom: the
// holder as the system names it, escaped as network bytes are (a process names itself), or "another
// program" where the system does not tell. Its endpoint opens only under the lock, and closes
// before the lock is given back.
TEST_F(PortTurns, ACommandWaitsForTheHolderAndSaysSoOnATerminal) {
  const struct {
    bool terminal;
    std::string holder;
    std::string said;
  } cases[] = {
      {true, "dunmere-cli watch (pid 42)",
       "dunmere-cli: waiting for dunmere-cli watch (pid 42), which holds UDP port 13579\n"},
      {true, "x\x1b]0;owned\x07 (pid 1)",
       "dunmere-cli: waiting for x\\x1b]0;owned\\x07 (pid 1), which holds UDP port 13579\n"},
      {true, "", "dunmere-cli: waiting for another program, which holds UDP port 13579\n"},
      {false, "dunmere-cli watch (pid 42)", ""},
  };
  for (const auto& c : cases) {
    Reset();
    out.Clear();
    err.Clear();
    ScriptedLink lan;
    lan.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    lock.heldBeforeTurn = {20};
    lock.holder = c.holder;
    errorIsTerminal = c.terminal;
    int64_t firstSentAt = -1;
    lan.onSend = [&] {
      if (firstSentAt < 0) firstSentAt = lan.NowMilliseconds();
    };

    EXPECT_EQ(RunWithLock(Search()), 0);

    EXPECT_EQ(err.Text(), c.said);
    EXPECT_EQ(out.Text(), kListed);
    EXPECT_EQ(firstSentAt, 20 * kPortLookMs) << "the search starts when the lock is taken";
    EXPECT_EQ(std::vector<int>(lan.pauses.begin(), lan.pauses.begin() + 20),
              std::vector<int>(20, kPortLookMs));
    EXPECT_EQ(steps, (std::vector<std::string>{"lock", "open", "close", "unlock"}));
  }
}

// A holder that keeps the port past kPortWaitMs ends the command with status 3 and its name;
// nothing was sent, the endpoint never opened.
TEST_F(PortTurns, AHolderThatKeepsThePortPastTheDeadlineFailsTheCommand) {
  lock.heldBeforeTurn = {-1};
  lock.holder = "dunmere-cli search (pid 7)";
  CliOptions options = Search();
  options.json = true;

  EXPECT_EQ(RunWithLock(options), 3);

  const std::string line =
      "dunmere-cli: cannot set up the UDP endpoint: dunmere-cli search (pid 7) has held UDP port "
      "13579 for all of 60 s that this run waits (runs of dunmere-cli take turns at it)";
  EXPECT_EQ(err.Text(), line + "\n");
  EXPECT_EQ(out.Text(), "{\"error\": \"" + line + "\", \"status\": 3, \"kind\": \"endpoint\"}\n");
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(steps, std::vector<std::string>{"unlock"}) << "it leaves the runs that wait";
  EXPECT_GE(link.NowMilliseconds(), kPortWaitMs);
  EXPECT_LT(link.NowMilliseconds(), kPortWaitMs + 2 * kPortLookMs);
}

// Where no lock can be had, the runs go without turns: one warning, however often the endpoint
// opens, and the command runs.
TEST_F(PortTurns, AnUnusableLockIsAWarningOnce) {
  lock.unusable = "the lock file /tmp/dunmere-cli-13579.lock is not a plain file of its own";
  interfaces = {{10, 0, 0, 5}, {10, 0, 0, 6}};
  CliOptions options = Search();
  options.allInterfaces = true;
  link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));

  EXPECT_EQ(RunWithLock(options), 0);

  EXPECT_EQ(err.Text(),
            "dunmere-cli: warning: runs of dunmere-cli do not take turns at UDP port 13579: the "
            "lock file /tmp/dunmere-cli-13579.lock is not a plain file of its own\n");
  EXPECT_EQ(openings.size(), 2u);
  EXPECT_EQ(out.Text(), kListed);
}

// A search from each interface opens one endpoint after another under one turn: each closes
// before the next binds the port, the last before the lock is given back.
TEST_F(PortTurns, EachOpeningClosesTheEndpointBeforeIt) {
  interfaces = {{10, 0, 0, 5}, {10, 0, 0, 6}};
  CliOptions options = Search();
  options.allInterfaces = true;
  link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));

  EXPECT_EQ(RunWithLock(options), 0);

  EXPECT_EQ(steps, (std::vector<std::string>{"lock", "open", "close", "open", "close", "unlock"}));
}

// A refused bind names the programs that hold the port, as the system tells them (escaped); so
// does a search that heard nothing beside another holder.
TEST_F(PortTurns, TheOtherHoldersOfThePortAreNamed) {
  holders = "dunmere.exe (pid 31), evil\x1b[2J (pid 32)";
  openFailure = {EndpointStep::kBindPort, 98, "bind to port 13579 failed: Address already in use"};
  EXPECT_EQ(RunWithLock(Search()), 3);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address "
            "already in use (held by dunmere.exe (pid 31), evil\\x1b[2J (pid 32))\n");

  err.Clear();
  openFailure = {};
  EXPECT_EQ(RunWithLock(Search()), 1);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: UDP port 13579 is also held by dunmere.exe (pid 31), evil\\x1b[2J (pid "
            "32): replies to this host's address reach only one of them\n"
            "no adapter answered (dunmere-cli doctor tells why)\n");

  err.Clear();
  holders.clear();
  EXPECT_EQ(RunWithLock(Search()), 1);
  EXPECT_EQ(err.Text(), "no adapter answered (dunmere-cli doctor tells why)\n");
}

// A group that cannot be joined (no route for it) ends only the searches that go to the group;
// the others warn once and read the replies to this host's address.
TEST_F(PortTurns, AFailedJoinStopsOnlyTheSearchesByTheGroup) {
  const std::string join = "joining the group 224.0.0.1 failed: No such device";
  const std::string warning = "dunmere-cli: warning: " + join +
                              "; only the replies sent to this host's address are heard\n";
  const struct {
    const char* what;
    bool target;
    bool broadcast;
    int status;
    std::string said;
  } cases[] = {
      {"by the group", false, false, 3,
       "dunmere-cli: cannot set up the UDP endpoint: " + join +
           "\ndunmere-cli: try --broadcast (search, watch), --target ADDR or --bind ADDR; "
           "dunmere-cli doctor "
           "tells why\n"},
      {"--target", true, false, 0, warning},
      {"--broadcast", false, true, 0, warning},
  };
  interfaces = {{10, 0, 0, 5}};
  holders = "udp_port_holder (pid 9, user root)";  // a failed join is no refused port
  for (const auto& c : cases) {
    out.Clear();
    err.Clear();
    ScriptedLink lan;
    lan.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    openFailure = {EndpointStep::kJoinGroup, 19, join};
    CliOptions options = Search();
    if (c.target) options.targetAddress = AddressOctets{192, 168, 0, 10};
    if (c.broadcast) options.searchMode = SearchMode::kBroadcast;

    EXPECT_EQ(RunWithLock(options), c.status) << c.what;

    EXPECT_EQ(err.Text(), c.said) << c.what;
    EXPECT_EQ(out.Text(), c.status == 0 ? kListed : "") << c.what;
    EXPECT_EQ(lan.sent.empty(), c.status != 0) << c.what;
  }
}

// watch holds the port for each search only: the endpoint opens and closes, and the lock is
// taken and given back, once a search. A search whose turn must wait is late, not skipped, and
// has no deadline but the stop.
TEST_F(PortTurns, WatchTakesATurnForEachSearch) {
  link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
  std::vector<int64_t> sentAt;
  link.onSend = [&] {
    sentAt.push_back(link.NowMilliseconds());
    if (sentAt.size() == 7) RequestStop();  // the first request of the third search
  };
  // Before the second search another run holds the port for 70 s, past a command's deadline.
  lock.heldBeforeTurn = {0, 1400};
  CliOptions options;
  options.command = CliCommand::kWatch;
  options.intervalMs = 2000;
  const CliPlatform platform = LockingPlatform(false);

  EXPECT_EQ(RunCommand(options, platform, out.file(), err.file()), 0);

  const int64_t late = 1400 * kPortLookMs;  // 70 s
  const int64_t drain = 10;                 // each search first drops what the socket holds
  EXPECT_EQ(sentAt,
            (std::vector<int64_t>{drain, drain + 80, drain + 160, drain + 2000 + late,
                                  drain + 2080 + late, drain + 2160 + late, drain + 4000 + late}));
  const std::vector<std::string> turn = {"lock", "open", "close", "unlock"};
  std::vector<std::string> three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), turn.begin(), turn.end());
  EXPECT_EQ(steps, three);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: this search is late: waiting for another program, which holds UDP port "
            "13579\n");
  EXPECT_NE(out.Text().find("ended     after 2 searches"), std::string::npos) << out.Text();
}

// A stop while the watch waits for its second turn ends it as any stop does: the last line,
// status 0, after the word that the search is late.
TEST_F(PortTurns, AStopWhileWatchWaitsEndsIt) {
  lock.heldBeforeTurn = {0, -1};
  lock.holder = "dunmere-cli search (pid 8)";
  lock.onHeld = [](int attempt) {
    if (attempt == 100) RequestStop();
  };
  CliOptions options;
  options.command = CliCommand::kWatch;

  EXPECT_EQ(RunWithLock(options), 0);

  EXPECT_EQ(err.Text(),
            "dunmere-cli: this search is late: waiting for dunmere-cli search (pid 8), which "
            "holds UDP port 13579\n");
  EXPECT_NE(out.Text().find("ended     after 1 search\n"), std::string::npos) << out.Text();
  EXPECT_EQ(steps, (std::vector<std::string>{"lock", "open", "close", "unlock", "unlock"}));
  EXPECT_EQ(link.sent.size(), 3u);
}

// A holder of the lock that has not bound the port is taking no turn: after kLockWithoutPortMs
// of it the command goes on, saying who holds the lock (escaped); a holder that binds the port
// within that time is waited for.
TEST_F(PortTurns, AHolderWithoutThePortIsPassedAfterAShortWait) {
  const struct {
    const char* what;
    int withoutPortBefore;
    int status;
    int64_t searchFrom;  // -1: no search
    std::string said;
  } cases[] = {
      {"never bound", 1 << 30, 0, kLockWithoutPortMs,
       "dunmere-cli: warning: sleep\\x1b (pid 9, user nobody) holds the lock of UDP port 13579 "
       "but not the port: going on without waiting for it\n"},
      {"bound after 1 s", 20, 3, -1,
       "dunmere-cli: cannot set up the UDP endpoint: sleep\\x1b (pid 9, user nobody) has held UDP "
       "port 13579 for all of 60 s that this run waits (runs of dunmere-cli take turns at it)\n"},
  };
  for (const auto& c : cases) {
    Reset();
    err.Clear();
    out.Clear();
    ScriptedLink lan;
    lan.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    int64_t firstSentAt = -1;
    lan.onSend = [&] {
      if (firstSentAt < 0) firstSentAt = lan.NowMilliseconds();
    };
    lock.heldBeforeTurn = {-1};
    lock.holder = "sleep\x1b (pid 9, user nobody)";
    lock.withoutPortBefore = c.withoutPortBefore;

    EXPECT_EQ(RunWithLock(Search()), c.status) << c.what;

    EXPECT_EQ(err.Text(), c.said) << c.what;
    if (c.searchFrom < 0) {
      EXPECT_TRUE(lan.sent.empty()) << c.what;
    } else {
      EXPECT_GE(firstSentAt, c.searchFrom) << c.what;
      EXPECT_LT(firstSentAt, c.searchFrom + 3 * kPortLookMs) << c.what;
      EXPECT_EQ(out.Text(), kListed) << c.what;
      EXPECT_EQ(steps, (std::vector<std::string>{"unlock", "open", "close"})) << c.what;
    }
  }
}

// A watch passes a holder without the port that it passed before at once, and says so once.
TEST_F(PortTurns, WatchPassesTheSameHolderWithoutThePortAtOnce) {
  std::vector<int64_t> sentAt;
  link.onSend = [&] {
    sentAt.push_back(link.NowMilliseconds());
    if (sentAt.size() == 7) RequestStop();
  };
  lock.heldBeforeTurn = {-1};
  lock.holder = "flock (pid 9, user nobody)";
  lock.withoutPortBefore = 1 << 30;
  CliOptions options;
  options.command = CliCommand::kWatch;
  options.intervalMs = 2000;

  EXPECT_EQ(RunWithLock(options), 0);

  ASSERT_EQ(sentAt.size(), 7u);
  EXPECT_GE(sentAt[0], kLockWithoutPortMs);
  EXPECT_EQ(sentAt[3] - sentAt[0], 2000);
  EXPECT_EQ(sentAt[6] - sentAt[3], 2000);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: warning: flock (pid 9, user nobody) holds the lock of UDP port 13579 "
            "but not the port: going on without waiting for it\n");
}

// Fair turns: before each search but the first, a watch lets the runs that wait for the port go
// first, for at most kYieldMs (a run that only says it waits gets no more).
TEST_F(PortTurns, WatchLetsTheRunsThatWaitGoFirst) {
  const struct {
    int othersWaitFor;
    int64_t yielded;
  } cases[] = {{0, 0}, {10, 10 * kPortLookMs}, {-1, kYieldMs}};
  for (const auto& c : cases) {
    Reset();
    out.Clear();
    ScriptedLink lan;
    lan.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
    std::vector<int64_t> sentAt;
    lan.onSend = [&] {
      sentAt.push_back(lan.NowMilliseconds());
      if (sentAt.size() == 4) RequestStop();
    };
    lock.othersWaitFor = c.othersWaitFor;
    CliOptions options;
    options.command = CliCommand::kWatch;
    options.intervalMs = 2000;

    EXPECT_EQ(RunWithLock(options), 0) << c.othersWaitFor;

    ASSERT_EQ(sentAt.size(), 4u) << c.othersWaitFor;
    EXPECT_EQ(sentAt[0], 10) << "the first search yields to none";
    EXPECT_EQ(sentAt[3] - sentAt[0], 2000 + c.yielded) << c.othersWaitFor;
  }
}

// A program that takes the port between two searches of a watch: the refused bind is said once,
// and once that the searches go on; the watch keeps searching and ends with status 3, for the
// searches that it missed.
TEST_F(PortTurns, AWatchSaysOnceThatThePortIsTakenAndEndsWithStatus3) {
  refusedOpenings = {2, 3, 4};
  holders = "python3 (pid 77, user nobody)";
  int searched = 0;
  link.onSend = [&] {
    if (++searched == 7) RequestStop();  // the first request of the third search
  };
  link.QueueDatagram(SearchReply(kOwnTag, adapter, "nas"));
  CliOptions options;
  options.command = CliCommand::kWatch;
  options.intervalMs = 2000;

  EXPECT_EQ(RunWithLock(options), 3);

  EXPECT_EQ(openings.size(), 6u);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: cannot set up the UDP endpoint: bind to port 13579 failed: Address "
            "already in use (held by python3 (pid 77, user nobody))\n"
            "dunmere-cli: the UDP endpoint is set up again: the searches go on\n");
  EXPECT_NE(out.Text().find("ended     after 2 searches"), std::string::npos) << out.Text();
}

}  // namespace
