#pragma once
// Pauses and a monotonic clock: what the exchanges' waits and deadlines take, and what a caller
// waits by while it holds no link.

#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Pause(int milliseconds) = 0;
  virtual int64_t NowMilliseconds() = 0;
};
