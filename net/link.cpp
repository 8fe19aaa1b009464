#include "net/link.h"

#include <utility>

namespace {

Link*& InstalledLink() {
  static Link* link = nullptr;
  return link;
}

}  // namespace

Link& ActiveLink() {
  return InstalledLink() ? *InstalledLink() : SocketLink();
}

Link* SetActiveLink(Link* link) {
  return std::exchange(InstalledLink(), link);
}

int DropQueuedDatagrams(Link& link, int maxMs) {
  ReceiveArea area;
  const int64_t end = link.NowMilliseconds() + maxMs;
  int dropped = 0;
  while (link.NowMilliseconds() < end && link.Poll(area).outcome == PollOutcome::kDatagram)
    ++dropped;
  return dropped;
}

void SendRequest(const uint8_t* bytes, int count) {
  ActiveLink().Send(bytes, count);
}

PollResult PollReply(ReceiveArea& area) {
  return ActiveLink().Poll(area);
}
