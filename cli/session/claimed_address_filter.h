#pragma once
// Search replies that claim an address no host has: 0.0.0.0/8, 127.0.0.0/8 (loopback),
// 224.0.0.0/4 (multicast) or 240.0.0.0/4 (reserved), the ranges that no sweep sends to. No
// adapter answers from there; a host that says so would have open send the browser to this
// host's own services. Every search of the CLI reads through this filter of the address that a
// reply claims, which drops them before any list takes them.

#include "net/link.h"

class ClaimedAddressFilter : public LinkLayer {
 public:
  using LinkLayer::LinkLayer;
  // A search reply with such an address is no datagram: it costs a poll, as a reply that fails
  // its tests does.
  PollResult Poll(ReceiveArea& area) override;
};
