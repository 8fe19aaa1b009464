// What bounds the simulator's output under a flood: the log's bytes a second, and the requests
// a second of each source whose replies go back to it.

#include <gtest/gtest.h>

#include <string>

#include "sim/event_log.h"
#include "sim/sender_limit.h"

namespace {

TEST(LogBudget, EachSecondTakesLinesUpToItsBytesAndCountsTheRestOnce) {
  LogBudget budget(100);
  uint64_t dropped = 0;
  EXPECT_TRUE(budget.Take(0, 60, dropped));
  EXPECT_TRUE(budget.Take(500, 40, dropped)) << "exactly the budget";
  EXPECT_FALSE(budget.Take(900, 1, dropped));
  EXPECT_FALSE(budget.Take(999, 50, dropped));
  EXPECT_EQ(dropped, 0u) << "told only when a later second begins";
  EXPECT_TRUE(budget.Take(1000, 100, dropped)) << "a new second, a new budget";
  EXPECT_EQ(dropped, 2u);
  EXPECT_FALSE(budget.Take(1500, 1, dropped));
  EXPECT_EQ(dropped, 0u) << "the two are told once";
  EXPECT_FALSE(budget.Take(5000, 101, dropped)) << "a line longer than a second's budget";
  EXPECT_EQ(dropped, 1u);
  EXPECT_EQ(budget.TakeDropped(), 1u) << "what is left to tell, at the end";
  EXPECT_EQ(budget.TakeDropped(), 0u);
}

TEST(LogBudget, TheDroppedLineNamesTheCountAndTheBudget) {
  EXPECT_EQ(DroppedLinesLine(7),
            "log 7 lines dropped: more than " + std::to_string(kLogBytesPerSecond) +
                " bytes of log in a second");
}

TEST(SenderLimit, EachSourceHasItsRequestsOfASecondAnsweredUpToTheLimit) {
  SenderLimit limit;
  const uint32_t source = 0x0101D50A, other = 0x0201D50A;
  for (int i = 0; i < kRequestsPerSenderPerSecond; ++i)
    EXPECT_TRUE(limit.Allow(source, 100 + i)) << i;
  EXPECT_FALSE(limit.Allow(source, 999));
  EXPECT_TRUE(limit.Allow(other, 999)) << "another source has its own count";
  EXPECT_TRUE(limit.Allow(source, 1000)) << "a new second";
}

TEST(SenderLimit, ASecondKeepsCountOfABoundedNumberOfSources) {
  SenderLimit limit;
  for (uint32_t source = 1; source <= kSendersPerSecond; ++source)
    EXPECT_TRUE(limit.Allow(source, 0)) << source;
  EXPECT_FALSE(limit.Allow(kSendersPerSecond + 1, 10)) << "one source more than the table holds";
  EXPECT_TRUE(limit.Allow(1, 20)) << "the sources already counted still are";
  EXPECT_TRUE(limit.Allow(kSendersPerSecond + 1, 1000)) << "a new second, a new table";
}

// Many sources, each within its own count, together draw no more replies a second than the
// bound: what is left of the second's replies, then none until the next second.
TEST(SenderLimit, TheRepliesOfASecondToAllSourcesAreBounded) {
  SenderLimit limit;
  size_t sent = 0;
  for (uint32_t source = 1; source <= kSendersPerSecond; ++source) {
    ASSERT_TRUE(limit.Allow(source, 0)) << source;
    sent += limit.TakeReplies(10, 0);
  }
  EXPECT_EQ(sent, kRepliesToSendersPerSecond);
  EXPECT_EQ(limit.TakeReplies(1, 999), 0u);
  EXPECT_EQ(limit.TakeReplies(3, 1000), 3u) << "a new second";
  EXPECT_EQ(limit.TakeReplies(kRepliesToSendersPerSecond, 1500), kRepliesToSendersPerSecond - 3)
      << "the rest of the second's, not more";
}

}  // namespace
