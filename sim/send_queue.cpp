/*
 * Adds datagrams to the bounded priority queue and takes them out, keeping bytes_ equal to the
 * summed sizes of what it holds.
 */
#include "sim/send_queue.h"

bool SendQueue::Add(int64_t dueMs, Datagram bytes, uint32_t destination, std::string adapter) {
  // Written as a subtraction so the sum cannot overflow.
  if (queue_.size() == kSendQueueMaxDatagrams || bytes.size() > kSendQueueMaxBytes - bytes_)
    return false;
  bytes_ += bytes.size();
  queue_.push({dueMs, nextOrder_++, std::move(bytes), destination, std::move(adapter)});
  return true;
}

std::optional<QueuedDatagram> SendQueue::TakeDue(int64_t nowMs) {
  if (queue_.empty() || queue_.top().dueMs > nowMs) return std::nullopt;
  QueuedDatagram due = queue_.top();
  queue_.pop();
  bytes_ -= due.bytes.size();
  return due;
}
