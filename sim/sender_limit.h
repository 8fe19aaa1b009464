#pragma once
// With replies to the sender, a request's source address says where its replies go, and a
// source address is easily forged: the simulator must not flood a host that never asked. Each
// source has its requests answered at most so many times a second, far above what a client
// sends (a search is three requests; a sweep reaches an address with three), and the replies
// of a second to all sources together are bounded too, so that forging many sources, or
// answering as many adapters, multiplies nothing without end.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

constexpr int kRequestsPerSenderPerSecond = 16;
// The sources a second keeps count of; a new one beyond them is not answered in that second.
constexpr size_t kSendersPerSecond = 256;
// The replies to senders of one second, whatever their number: a search of 250 adapters (three
// requests, 750 replies) fits.
constexpr size_t kRepliesToSendersPerSecond = 1024;

class SenderLimit {
 public:
  // Whether the request from `source` (IPv4 in network order) at `nowMs` is answered.
  bool Allow(uint32_t source, int64_t nowMs);
  // How many of `wanted` replies at `nowMs` may be sent: what is left of the second's replies.
  size_t TakeReplies(size_t wanted, int64_t nowMs);

 private:
  void StartSecondOf(int64_t nowMs);

  int64_t second_ = -1;
  std::unordered_map<uint32_t, int> requests_;  // of this second, by source
  size_t replies_ = 0;                          // of this second, to all sources
};
