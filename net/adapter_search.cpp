#include "net/adapter_search.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "net/client_tag.h"
#include "net/exchange_limits.h"
#include "net/packets.h"

namespace {

constexpr int kSearchRequests = int(sizeof kSearchSendPausesMs / sizeof kSearchSendPausesMs[0]);

// The adapters of one search: one per address, the first reply for an address winning whatever
// later ones carry, and the observer told of each reply.
class FoundList {
 public:
  FoundList(const ClientTagBytes& clientTag, uint32_t limit, const ReplyObserver& observe)
      : clientTag_(clientTag), limit_(limit), observe_(observe) {}

  void Take(const ReceiveArea& area, const PollResult& result) {
    if (result.outcome != PollOutcome::kDatagram) return;
    FoundAdapter adapter;
    if (!ReadOwnSearchReply(area, result.length, clientTag_, adapter)) return;
    bool listed = false;
    if (!listedAddresses_.count(adapter.ip)) {
      if (outcome_.adapters.size() < limit_) {
        listedAddresses_.insert(adapter.ip);
        outcome_.adapters.push_back(adapter);
        listed = true;
      } else {
        outcome_.full = true;
      }
    }
    if (observe_) observe_(adapter, listed);
  }

  SearchOutcome Outcome() { return std::move(outcome_); }

 private:
  const ClientTagBytes& clientTag_;
  const uint32_t limit_;
  const ReplyObserver& observe_;
  // The addresses listed, so that a flood of replies costs a lookup each, not a walk of the list.
  std::unordered_set<std::string> listedAddresses_;
  SearchOutcome outcome_;
};

// The window's search: the three requests with their pauses, then 32 counted polls. A failed
// receive is not counted; the deadline ends a search that only such failures fill.
void PollAsTheWindowDoes(Link& link, const uint8_t* request, int requestLength, FoundList& found) {
  ReceiveArea receive = {};
  const int64_t deadline = link.NowMilliseconds() + kSearchDeadlineMs;
  for (const int pauseMs : kSearchSendPausesMs) {
    link.Send(request, requestLength);
    link.Pause(pauseMs);
  }
  int countedPolls = 0;
  while (countedPolls < kSearchPolls && link.NowMilliseconds() < deadline) {
    const PollResult result = link.Poll(receive);
    if (result.outcome == PollOutcome::kFailedReceive) continue;
    found.Take(receive, result);
    if (++countedPolls < kSearchPolls) link.Pause(kSearchPollPauseMs);
  }
}

// The window's send times (each request after the pauses before it), with replies read in
// between instead of piling up in the socket's buffer, which hundreds of adapters answering at
// once would overrun.
void ListenUntil(Link& link, int listenMs, const uint8_t* request, int requestLength,
                 FoundList& found) {
  ReceiveArea receive = {};
  const int64_t start = link.NowMilliseconds();
  int sent = 0;
  int64_t nextSendMs = 0;
  for (;;) {
    const int64_t elapsed = link.NowMilliseconds() - start;
    if (sent < kSearchRequests && elapsed >= nextSendMs) {
      link.Send(request, requestLength);
      nextSendMs += kSearchSendPausesMs[sent++];
    } else if (sent == kSearchRequests && elapsed >= listenMs) {
      return;
    } else {
      found.Take(receive, link.Poll(receive));
    }
  }
}

}  // namespace

bool ReadOwnSearchReply(const uint8_t* datagram, int length, const ClientTagBytes& clientTag,
                        FoundAdapter& adapter) {
  // The length first: a datagram shorter than the tag must not be completed by an earlier one's
  // bytes.
  SearchReplyFields fields;
  if (!ReadSearchReply(datagram, length, fields) || datagram[0] != kSearchReply ||
      !MatchClientTag(datagram, clientTag))
    return false;
  adapter.name = fields.name;
  adapter.ip = fields.ip;
  adapter.netmask = fields.netmask;
  adapter.gateway = fields.gateway;
  adapter.dhcpClient = fields.dhcpFlag[0] == '1';
  adapter.identity = IdentityOf(fields.deviceTag);
  return true;
}

SearchOutcome SearchForAdapters(Link& link, const ClientTagBytes& clientTag,
                                const Listening& listening, const ReplyObserver& observe) {
  uint8_t request[kPacketAreaSize] = {};
  const int requestLength = BuildSearchRequest(request, clientTag.data());
  FoundList found(clientTag, listening.limit, observe);
  if (listening.listenMs > 0)
    ListenUntil(link, listening.listenMs, request, requestLength, found);
  else
    PollAsTheWindowDoes(link, request, requestLength, found);
  return found.Outcome();
}
