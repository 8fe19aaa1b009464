#include "net/discovery.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "net/client_tag.h"
#include "net/exchange_limits.h"
#include "net/link.h"
#include "net/packets.h"

namespace {

// A search reply for this instance; a datagram shorter than the tag must not be completed by an
// earlier one's bytes.
bool IsOwnSearchReply(const PollResult& result, const ReceiveArea& receive) {
  return result.outcome == PollOutcome::kDatagram && result.length >= kClientTagOffset + kTagSize &&
         receive[0] == kSearchReply && MatchClientTag(receive);
}

}  // namespace

void SearchAdapters() {
  ClearAdapterList(g_link.adapterList);

  uint8_t request[kPacketAreaSize] = {};
  ReceiveArea receive = {};
  const int requestLength = BuildSearchRequest(request, g_link.clientTag);

  Link& link = ActiveLink();
  const int64_t deadline = link.NowMilliseconds() + kSearchDeadlineMs;
  for (const int pauseMs : kSearchSendPausesMs) {
    SendRequest(request, requestLength);
    link.Pause(pauseMs);
  }

  int countedPolls = 0;
  while (countedPolls < kSearchPolls && link.NowMilliseconds() < deadline) {
    const PollResult result = PollReply(receive);
    if (result.outcome == PollOutcome::kFailedReceive) continue;
    if (IsOwnSearchReply(result, receive)) HandleSearchReply(receive, result.length);
    if (++countedPolls < kSearchPolls) link.Pause(kSearchPollPauseMs);
  }
}

bool ListenForAdapters(int listenMs) {
  ClearAdapterList(g_link.adapterList);
  // The addresses listed, so that a flood of replies costs a lookup each, not a walk of the list.
  std::unordered_set<std::string> listed;
  bool overflowed = false;
  const auto take = [&](const uint8_t* datagram, int length) {
    SearchReplyFields fields;
    if (!ReadSearchReply(datagram, length, fields) || listed.count(fields.ip)) return;
    if (g_link.adapterList.count >= kListenedAdaptersLimit) {
      overflowed = true;
      return;
    }
    listed.insert(fields.ip);
    AppendAdapter(fields.name, fields.ip, fields.netmask, fields.gateway, fields.dhcpFlag,
                  fields.deviceTag);
  };

  uint8_t request[kPacketAreaSize] = {};
  ReceiveArea receive = {};
  const int requestLength = BuildSearchRequest(request, g_link.clientTag);

  // The window's send times (each request after the pauses before it); replies are read in
  // between instead of piling up in the socket's buffer, which hundreds of adapters answering
  // at once would overrun.
  constexpr int kSends = int(sizeof kSearchSendPausesMs / sizeof kSearchSendPausesMs[0]);
  Link& link = ActiveLink();
  const int64_t start = link.NowMilliseconds();
  int sent = 0;
  int64_t nextSendMs = 0;
  for (;;) {
    const int64_t elapsed = link.NowMilliseconds() - start;
    if (sent < kSends && elapsed >= nextSendMs) {
      SendRequest(request, requestLength);
      nextSendMs += kSearchSendPausesMs[sent++];
    } else if (sent == kSends && elapsed >= listenMs) {
      return overflowed;
    } else {
      const PollResult result = PollReply(receive);
      if (IsOwnSearchReply(result, receive)) take(receive, result.length);
    }
  }
}

std::unique_ptr<AdapterRecord> NewAdapterRecord() {
  return std::unique_ptr<AdapterRecord>(new (std::nothrow) AdapterRecord());
}

int AdapterListIsEmpty() {
  return g_link.adapterList.count == 0 ? 1 : 0;
}

void AppendAdapter(const char* name, const char* ip, const char* netmask, const char* gateway,
                   const char* dhcpFlag, const uint8_t deviceTag[kTagSize]) {
  std::unique_ptr<AdapterRecord> record = NewAdapterRecord();
  if (!record) return;
  CopyText(record->name, name);
  CopyText(record->ip, ip);
  CopyText(record->netmask, netmask);
  CopyText(record->gateway, gateway);
  CopyText(record->dhcpFlag, dhcpFlag);
  std::memcpy(record->deviceTag, deviceTag, kTagSize);

  LinkAtTail(g_link.adapterList, std::move(record));
}

int AdapterListHasAddress(const char* ip) {
  if (AdapterListIsEmpty()) return 0;
  return FindAdapterByAddress(ip) ? 1 : 0;
}

void HandleSearchReply(const uint8_t* datagram, int length) {
  SearchReplyFields fields;
  if (!ReadSearchReply(datagram, length, fields)) return;
  // The first reply for an address wins, whatever later ones carry.
  if (AdapterListHasAddress(fields.ip)) return;
  AppendAdapter(fields.name, fields.ip, fields.netmask, fields.gateway, fields.dhcpFlag,
                fields.deviceTag);
}

AdapterRecord* FindAdapterByAddress(const char* ip, const AdapterRecord* after) {
  AdapterRecord* record = after ? after->next.get() : g_link.adapterList.head.get();
  for (; record; record = record->next.get()) {
    if (std::strcmp(record->ip, ip) == 0) return record;
  }
  return nullptr;
}

bool IsDhcpClient(const AdapterRecord& adapter) {
  return adapter.dhcpFlag[0] == '1';
}
