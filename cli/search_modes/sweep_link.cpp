/*
 * Fans each request sent through it out to every host, paced at kSweepDatagramsPerSecond. Send,
 * Poll and Pause each send whatever datagrams are due first, so the pacing depends on the caller
 * polling or pausing.
 */
#include "cli/search_modes/sweep_link.h"

#include <utility>

SweepLink::SweepLink(Link& below, std::vector<AddressOctets> hosts, SendTo sendTo)
    : LinkLayer(below), hosts_(std::move(hosts)), sendTo_(std::move(sendTo)) {}

void SweepLink::Send(const uint8_t* bytes, int count) {
  // The clock starts only when nothing is queued yet; later Sends add hosts_.size() more datagrams
  // paced from that same start.
  if (queued_ == 0) startMs_ = below_.NowMilliseconds();
  request_.assign(bytes, bytes + count);
  queued_ += hosts_.size();
  SendDue();
}

PollResult SweepLink::Poll(ReceiveArea& area) {
  SendDue();
  return below_.Poll(area);
}

void SweepLink::Pause(int milliseconds) {
  SendDue();
  below_.Pause(milliseconds);
}

int64_t SweepLink::SendingMs(size_t hosts, int rounds) {
  const int64_t datagrams = int64_t(hosts) * rounds;
  // For example, 254 hosts and 3 rounds give 762 datagrams, the last one due 761 slots of 1000 /
  // kSweepDatagramsPerSecond ms after the first.
  return datagrams == 0 ? 0 : (datagrams - 1) * 1000 / kSweepDatagramsPerSecond;
}

// Datagram n (from 0) is due n / kSweepDatagramsPerSecond seconds after the first.
void SweepLink::SendDue() {
  const int64_t elapsedMs = below_.NowMilliseconds() - startMs_;
  while (sent_ < queued_ && int64_t(sent_) * 1000 / kSweepDatagramsPerSecond <= elapsedMs) {
    // Datagram n goes to host n modulo the host count, so each request goes round all the hosts in
    // order.
    sendTo_(hosts_[sent_ % hosts_.size()], request_.data(), int(request_.size()));
    ++sent_;
  }
}
