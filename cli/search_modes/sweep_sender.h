#pragma once
// Where the sweep's datagrams leave from: sockets of its own, bound to the sweep's local address
// as the endpoint's send socket is. A datagram to an address that no host claims waits in the
// system's neighbour queue for a few seconds, charged to the buffer of the socket that sent it;
// a sweep of many such addresses would fill one socket's buffer and stall. So the sweep moves to
// a fresh socket after kSweepSocketDatagrams.

#include <cstdint>
#include <optional>

#include "net/endpoint.h"

constexpr int kSweepSocketDatagrams = 100;

class SweepSender {
 public:
  // Refused sends count in `refusals` (the endpoint's).
  SweepSender(const AddressOctets& source, SendRefusals& refusals)
      : source_(source), refusals_(refusals) {}

  // One datagram to an address at the adapters' port.
  void Send(const AddressOctets& to, const uint8_t* bytes, int count);

 private:
  AddressOctets source_;
  SendRefusals& refusals_;
  std::optional<SendingSocket> socket_;
  int socketSends_ = 0;
};
