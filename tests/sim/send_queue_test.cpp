// The send queue: due time first, then the order of adding; bounded in datagrams and bytes.

#include <gtest/gtest.h>

#include "sim/send_queue.h"

namespace {

// c is added first but due at 200; a and b share due time 100 and come out in the order they were
// added, while TakeDue(now) hands back one datagram due by now, or nothing.
TEST(SendQueue, ReleasesDatagramsByDueTimeThenInOrderAdded) {
  SendQueue queue;
  queue.Add(200, {3}, 0, "c");
  queue.Add(100, {1}, 0, "a");
  queue.Add(100, {2}, 0, "b");
  EXPECT_EQ(queue.NextDueMs(), 100);
  EXPECT_FALSE(queue.TakeDue(99).has_value());

  auto first = queue.TakeDue(150);
  auto second = queue.TakeDue(150);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->bytes, Datagram{1});
  EXPECT_EQ(second->bytes, Datagram{2});
  EXPECT_FALSE(queue.TakeDue(150).has_value());
  auto third = queue.TakeDue(200);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->adapter, "c");
  EXPECT_TRUE(queue.Empty());
}

// Empty datagrams run only into the count limit; 60000-byte ones run into the byte limit after
// kSendQueueMaxBytes / 60000 of them.
TEST(SendQueue, RefusesWhatWouldTakeItPastALimit) {
  const struct {
    size_t datagramSize;
    size_t fits;
  } cases[] = {
      {0, kSendQueueMaxDatagrams},
      {60000, kSendQueueMaxBytes / 60000},
  };
  for (const auto& c : cases) {
    SendQueue queue;
    for (size_t i = 0; i < c.fits; ++i)
      ASSERT_TRUE(queue.Add(int64_t(i), Datagram(c.datagramSize), 0, "a")) << c.datagramSize;
    EXPECT_FALSE(queue.Add(0, Datagram(c.datagramSize), 0, "a")) << c.datagramSize;
    // Taking one datagram frees exactly one place: one more fits, the next is refused.
    ASSERT_TRUE(queue.TakeDue(0));
    EXPECT_TRUE(queue.Add(0, Datagram(c.datagramSize), 0, "a")) << "room again after a send";
    EXPECT_FALSE(queue.Add(0, Datagram(c.datagramSize), 0, "a")) << c.datagramSize;
  }
}

TEST(SendQueue, ASmallDatagramStillFitsUnderTheByteLimit) {
  SendQueue queue;
  // big is over half the byte limit, so two never fit; the remainder kSendQueueMaxBytes - big
  // fills the queue exactly, the limit is inclusive, and then one more byte is refused.
  const size_t big = kSendQueueMaxBytes / 2 + 1;
  ASSERT_TRUE(queue.Add(0, Datagram(big), 0, "a"));
  EXPECT_FALSE(queue.Add(0, Datagram(big), 0, "a"));
  EXPECT_TRUE(queue.Add(0, Datagram(kSendQueueMaxBytes - big), 0, "a"));
  EXPECT_FALSE(queue.Add(0, Datagram(1), 0, "a"));
}

}  // namespace
