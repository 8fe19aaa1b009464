#pragma once
// A link that tells how a long search goes while it runs: it passes everything to the link below
// and, every kProgressIntervalMs of that link's clock, calls `show` with the milliseconds since
// it was made. dunmere-cli draws that on a terminal; the search does not know it is there.

#include <functional>

#include "net/link.h"

constexpr int kProgressIntervalMs = 250;

class ProgressLink : public Link {
 public:
  ProgressLink(Link& below, std::function<void(int64_t elapsedMs)> show);

  void Send(const uint8_t* bytes, int count) override { below_.Send(bytes, count); }
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override { below_.Pause(milliseconds); }
  int64_t NowMilliseconds() override { return below_.NowMilliseconds(); }

 private:
  Link& below_;
  std::function<void(int64_t)> show_;
  int64_t startMs_;
  int64_t shownMs_ = 0;
};
