/*
 * Sends each datagram through one socket, replacing it with a fresh one after every
 * kSweepSocketDatagrams sends.
 */
#include "cli/search_modes/sweep_sender.h"

void SweepSender::Send(const AddressOctets& to, const uint8_t* bytes, int count) {
  if (!socket_ || socketSends_ == kSweepSocketDatagrams) {
    socket_.reset();
    socket_.emplace(source_, refusals_);
    socketSends_ = 0;
  }
  ++socketSends_;
  socket_->SendTo(to, bytes, count);
}
