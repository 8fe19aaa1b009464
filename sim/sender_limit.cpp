#include "sim/sender_limit.h"

bool SenderLimit::Allow(uint32_t source, int64_t nowMs) {
  const int64_t second = nowMs / 1000;
  if (second != second_) {
    second_ = second;
    requests_.clear();
  }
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
