#pragma once
// The search for adapters as a value: it sends the search request three times on the link, reads
// the replies for this instance and returns the adapters, one per address, in order of first
// arrival. The window's SearchAdapters and every search of dunmere-cli run through it, so that
// one reader decides what a search reply is.

#include <cstdint>
#include <functional>
#include <vector>

#include "net/link.h"
#include "net/link_values.h"

// The most adapters that a listening search lists: far more than a LAN holds, few enough that a
// host answering with ever new addresses cannot exhaust memory or time.
constexpr uint32_t kListenedAdaptersLimit = 4096;

// How a search listens once its requests are out.
struct Listening {
  // The window's: 32 counted polls 20 ms apart after the three requests, within the search's
  // deadline.
  static Listening WindowPolls() { return {0, kListenedAdaptersLimit}; }
  // dunmere-cli's: the same three requests at the same times, every datagram taken in between
  // and until `ms` after the first request (at least until the third is sent), so that any
  // number of adapters up to kListenedAdaptersLimit is found.
  static Listening For(int ms, uint32_t limit = kListenedAdaptersLimit) { return {ms, limit}; }

  int listenMs;    // 0 for the window's polls
  uint32_t limit;  // the most adapters listed; the window's 32 polls never reach it
};

struct SearchOutcome {
  std::vector<FoundAdapter> adapters;
  // Replies with further addresses came after the limit was listed; they were dropped.
  bool full = false;
};

// Told of every reply for this instance that the reader accepted, listed or not (a second reply
// at an address, or one past the limit): the reply as read, and whether the list took it.
using ReplyObserver = std::function<void(const FoundAdapter& reply, bool listed)>;

SearchOutcome SearchForAdapters(Link& link, const ClientTagBytes& clientTag,
                                const Listening& listening,
                                const ReplyObserver& observe = nullptr);

// The one reader of a datagram as a search reply for the instance with this tag: false when it
// is another opcode, carries another ClientTag, or fails the wire format's tests.
bool ReadOwnSearchReply(const uint8_t* datagram, int length, const ClientTagBytes& clientTag,
                        FoundAdapter& adapter);
