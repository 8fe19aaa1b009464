/*
 * Checks that WrappingTickClock counts milliseconds from its starting tick by adding each step
 * modulo 2^32, so a wrapped tick still counts forward and the total can pass 32 bits.
 */
#include "net/tick_clock.h"

#include <gtest/gtest.h>

TEST(WrappingTickClock, CountsOnAcrossTheWrapOfTheTickCount) {
  WrappingTickClock clock(0xFFFFFF00u);
  EXPECT_EQ(clock.Advance(0xFFFFFF00u), 0);
  EXPECT_EQ(clock.Advance(0xFFFFFFFFu), 0xFF);
  // 0xFFFFFFFF to 0x10 is 0x11 ticks, so 0xFF + 0x11 = 0x110.
  EXPECT_EQ(clock.Advance(0x00000010u), 0x110);  // wrapped: still later, not 49.7 days earlier
  EXPECT_EQ(clock.Advance(0x00000010u), 0x110);
  EXPECT_EQ(clock.Advance(0x80000000u), int64_t{0x80000100});
  // 0x80000000 to 0x5 wraps to a step of 0x80000005, so 0x80000100 + 0x80000005 = 0x100000105.
  EXPECT_EQ(clock.Advance(0x00000005u), int64_t{0x100000105});  // past 2^32 in all
}
