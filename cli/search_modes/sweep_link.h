#pragma once
// The link under dunmere-cli's sweep search. Each search request that the search sends goes to
// every host address in turn instead of the group, paced at kSweepDatagramsPerSecond, and sent
// between the polls that read the replies, so that replies are read as they come. The replies
// are read and checked by the search as for the group.

#include <cstdint>
#include <functional>
#include <vector>

#include "net/host_address.h"
#include "net/link.h"

constexpr int kSweepDatagramsPerSecond = 1000;

class SweepLink : public LinkLayer {
 public:
  using SendTo = std::function<void(const AddressOctets& to, const uint8_t* bytes, int count)>;

  // Sends through sendTo and reads, pauses and tells the time through below.
  SweepLink(Link& below, std::vector<AddressOctets> hosts, SendTo sendTo);

  // Queues one round: the request to every host address, after the rounds already queued.
  void Send(const uint8_t* bytes, int count) override;
  // Sends what is due, then polls below.
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override;

  // The milliseconds from the first datagram to the last of `rounds` rounds to `hosts` hosts.
  static int64_t SendingMs(size_t hosts, int rounds);

 private:
  void SendDue();

  std::vector<AddressOctets> hosts_;
  SendTo sendTo_;
  std::vector<uint8_t> request_;
  size_t queued_ = 0;
  size_t sent_ = 0;
  int64_t startMs_ = 0;
};
