#pragma once
// Datagrams waiting for their send time. Datagrams due at the same time leave in the order
// they were added, so a foreign-opcode datagram still goes out before the reply it precedes.
// The queue is bounded, however many requests, delays and floods arrive: a datagram that would
// take it past either limit is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "sim/replies.h"

// Room for the longest flood of one reply (60 s at one datagram per 2 ms) and more.
constexpr size_t kSendQueueMaxDatagrams = 32768;
constexpr size_t kSendQueueMaxBytes = 16 * 1024 * 1024;  // of the datagrams themselves

struct QueuedDatagram {
  int64_t dueMs = 0;
  uint64_t order = 0;
  Datagram bytes;
  uint32_t destination = 0;  // IPv4 in network order
  std::string adapter;
};

class SendQueue {
 public:
  // False when it does not fit: the datagram is dropped.
  bool Add(int64_t dueMs, Datagram bytes, uint32_t destination, std::string adapter);
  bool Empty() const { return queue_.empty(); }
  // Time of the earliest datagram; only when not empty.
  int64_t NextDueMs() const { return queue_.top().dueMs; }
  // The earliest datagram when it is due at `nowMs`.
  std::optional<QueuedDatagram> TakeDue(int64_t nowMs);

 private:
  struct Later {
    bool operator()(const QueuedDatagram& a, const QueuedDatagram& b) const {
      return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.order > b.order;
    }
  };
  std::priority_queue<QueuedDatagram, std::vector<QueuedDatagram>, Later> queue_;
  uint64_t nextOrder_ = 0;
  size_t bytes_ = 0;
};
