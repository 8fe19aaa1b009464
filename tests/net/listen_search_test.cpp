/*
 * Checks SearchForAdapters with Listening::For, the timed search. It sends the request three
 * times, 80 ms apart, then reads until the given time is up rather than for a number of polls. It
 * keeps each distinct reply that carries this instance's tag. The fixture's onSend records the
 * scripted clock at each send. DropQueuedDatagrams is checked too: it discards waiting datagrams
 * until a poll gives nothing or its time runs out.
 */
#include <string>
#include <vector>

#include "net/adapter_search.h"
#include "tests/net/link_fixture.h"

namespace {

class ListenSearchTest : public LinkTest {
 protected:
  ListenSearchTest() {
    // Reads the scripted clock at each send, so sendTimes shows how the three sends are spaced.
    link.onSend = [this] { sendTimes.push_back(link.NowMilliseconds()); };
  }
  // On the newest scripted link: the fixture's, or a test's fresh one.
  static SearchOutcome ListenFor(int ms) {
    return SearchForAdapters(ScriptedLink::Latest(), OwnTag(), Listening::For(ms));
  }
  std::vector<int64_t> sendTimes;
};

TEST_F(ListenSearchTest, SendsAtTheWindowsTimesAndListensUntilTheTimeout) {
  ListenFor(2000);

  const Bytes request = {1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
  EXPECT_EQ(link.sent, std::vector<Bytes>(3, request));
  EXPECT_EQ(sendTimes, (std::vector<int64_t>{0, 80, 160}));
  EXPECT_TRUE(link.pauses.empty());  // it reads instead of pausing
  // The clock ends at exactly the 2000 ms asked for.
  EXPECT_EQ(link.NowMilliseconds(), 2000);
}

TEST_F(ListenSearchTest, TakesEveryReplyWithinTheTimeAndNothingAfterIt) {
  constexpr int kAdapters = 300;  // far more than one window search's 32 polls take
  std::vector<std::string> expected;
  for (int answer = 0; answer < 3; ++answer) {
    for (int i = 0; i < kAdapters; ++i) {
      const std::string name = "nas" + std::to_string(i);
      // Only the first round's names are expected, because the later rounds repeat each address.
      if (answer == 0) expected.push_back(name);
      // i / 200 and i % 200 give each of the 300 adapters its own address.
      const Tag tag = DeviceTagFor(10, 1, uint8_t(i / 200), uint8_t(i % 200));
      link.QueueDatagram(SearchReply(kOwnTag, tag, name));
      link.QueueDatagram(SearchReply(kForeignTag, DeviceTagFor(10, 2, 0, 1), "other instance"));
      link.QueueDatagram(DeviceReply(kDeviceReply, kOwnTag, tag));
    }
  }
  link.QueueNothing(50);  // 500 ms
  link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 3, 0, 1), "too late"));

  const SearchOutcome outcome = ListenFor(500);

  std::vector<std::string> names;
  for (const FoundAdapter& adapter : outcome.adapters) names.push_back(adapter.name);
  EXPECT_EQ(names, expected);
  // 300 adapters leave full false.
  EXPECT_FALSE(outcome.full);
  EXPECT_EQ(link.QueuedSteps(), 1u);
  EXPECT_EQ(link.sent.size(), 3u);
}

TEST_F(ListenSearchTest, EndsByTheClockWhateverThePollsBring) {
  const struct {
    PollOutcome outcome;
    int elapsedMs;
    Bytes bytes;
  } floods[] = {
      {PollOutcome::kFailedReceive, 1, {}},
      {PollOutcome::kDatagram, 1, DeviceReply(kDeviceReply, kOwnTag, DeviceTagFor(1, 2, 3, 4))}};
  for (const auto& flood : floods) {
    ScriptedLink fresh;
    // After the script, each poll brings a failed receive or an unmatched datagram 1 ms later.
    // Either way the search stops at the 700 ms asked for, after all three sends.
    fresh.WhenScriptRunsOut(flood.outcome, flood.elapsedMs, flood.bytes);
    ListenFor(700);
    EXPECT_EQ(fresh.NowMilliseconds(), 700);
    EXPECT_EQ(fresh.sent.size(), 3u);
  }
}

TEST_F(ListenSearchTest, ATimeoutShorterThanTheSendingStillSendsThreeTimes) {
  // The three sends still happen at 0, 80 and 160 ms with a 50 ms timeout, and listening ends as
  // soon as they are done.
  ListenFor(50);

  EXPECT_EQ(sendTimes, (std::vector<int64_t>{0, 80, 160}));
  EXPECT_EQ(link.NowMilliseconds(), 160);
}

// What the socket held before a search is dropped until a poll gives nothing, and no longer
// than its time under a flood that never stops.
TEST_F(ListenSearchTest, DroppingQueuedDatagramsEndsWhenTheyDoOrWhenItsTimeIsUp) {
  const Bytes queued = SearchReply(kOwnTag, DeviceTagFor(10, 1, 0, 1), "early");
  for (int i = 0; i < 3; ++i) link.QueueDatagram(queued);
  link.QueueNothing();
  link.QueueDatagram(queued);  // after the gap: the next search's to read
  // The three queued datagrams are dropped. The empty poll ends the drop, and the datagram after
  // it stays queued.
  EXPECT_EQ(DropQueuedDatagrams(link, 500), 3);
  EXPECT_EQ(link.QueuedSteps(), 1u);

  ScriptedLink flooded;
  flooded.WhenScriptRunsOut(PollOutcome::kDatagram, 1, queued);
  // With a datagram every 1 ms, the 500 ms limit ends the drop after 500 datagrams.
  const int dropped = DropQueuedDatagrams(flooded, 500);
  EXPECT_EQ(flooded.NowMilliseconds(), 500);
  EXPECT_EQ(dropped, 500);
}

}  // namespace
