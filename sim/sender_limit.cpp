/*
 * Keeps per-second counters, which both public methods reset first whenever nowMs has moved into a
 * new second.
 */
#include "sim/sender_limit.h"

#include <algorithm>

// A second is nowMs / 1000, so 1999 and 2000 fall in different seconds, and the second starting at
// 2000 begins with empty counts.
void SenderLimit::StartSecondOf(int64_t nowMs) {
  const int64_t second = nowMs / 1000;
  if (second == second_) return;
  second_ = second;
  requests_.clear();
  replies_ = 0;
}

bool SenderLimit::Allow(uint32_t source, int64_t nowMs) {
  StartSecondOf(nowMs);
  const auto known = requests_.find(source);
  if (known == requests_.end()) {
    if (requests_.size() >= kSendersPerSecond) return false;
    requests_.emplace(source, 1);
    return true;
  }
  if (known->second >= kRequestsPerSenderPerSecond) return false;
  ++known->second;
  return true;
}

size_t SenderLimit::TakeReplies(size_t wanted, int64_t nowMs) {
  StartSecondOf(nowMs);
  const size_t taken = std::min(wanted, kRepliesToSendersPerSecond - replies_);
  replies_ += taken;
  return taken;
}
