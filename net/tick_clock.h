#pragma once
// Milliseconds from a 32-bit tick count that wraps to 0 after 49.7 days (GetTickCount, the
// monotonic clock that every Windows release has), carried on in 64 bits.

#include <cstdint>

class WrappingTickClock {
 public:
  explicit WrappingTickClock(uint32_t firstReading) : last_(firstReading) {}

  // Milliseconds since the first reading. The unsigned step from the previous reading is right
  // across a wrap, as long as readings come less than 49.7 days apart.
  int64_t Advance(uint32_t reading) {
    elapsed_ += uint32_t(reading - last_);
    last_ = reading;
    return elapsed_;
  }

 private:
  uint32_t last_;
  int64_t elapsed_ = 0;
};
