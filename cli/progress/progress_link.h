#pragma once
// A link that tells how a long search goes while it runs: it passes everything to the link below
// and, every kProgressIntervalMs of that link's clock, calls `show` with the milliseconds since
// it was made. dunmere-cli draws that on a terminal; the search does not know it is there.

#include <functional>

#include "net/link.h"

constexpr int kProgressIntervalMs = 250;

class ProgressLink : public LinkLayer {
 public:
  ProgressLink(Link& below, std::function<void(int64_t elapsedMs)> show);

  PollResult Poll(ReceiveArea& area) override;

 private:
  std::function<void(int64_t)> show_;
  int64_t startMs_;
  int64_t shownMs_ = 0;
};
