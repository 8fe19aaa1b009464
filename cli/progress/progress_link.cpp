/*
 * Wraps a link so that each Poll may call show_ before passing the poll on to the link below.
 */
#include "cli/progress/progress_link.h"

#include <utility>

ProgressLink::ProgressLink(Link& below, std::function<void(int64_t elapsedMs)> show)
    : LinkLayer(below), show_(std::move(show)), startMs_(below.NowMilliseconds()) {}

PollResult ProgressLink::Poll(ReceiveArea& area) {
  const int64_t elapsedMs = below_.NowMilliseconds() - startMs_;
  // Because shownMs_ starts at 0, polls at 0, 260, 400 and 520 ms call show at 260 and 520 only.
  if (elapsedMs - shownMs_ >= kProgressIntervalMs) {
    shownMs_ = elapsedMs;
    show_(elapsedMs);
  }
  return below_.Poll(area);
}
