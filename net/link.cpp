/*
 * Drains the datagrams already queued on a link, stopping after a bounded time.
 */
#include "net/link.h"

int DropQueuedDatagrams(Link& link, int maxMs) {
  ReceiveArea area;
  const int64_t end = link.NowMilliseconds() + maxMs;
  int dropped = 0;
  while (link.NowMilliseconds() < end && link.Poll(area).outcome == PollOutcome::kDatagram)
    ++dropped;
  return dropped;
}
