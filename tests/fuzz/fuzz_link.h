#pragma once
// A scripted link whose polls come from fuzzer input. After each datagram the rest of the
// receive area is poisoned for AddressSanitizer, so a reader that looks past the datagram (and
// its terminating zero) is caught even though the area is large enough to hold the bytes.
//
// Input: a sequence of steps, each a 16-bit little-endian head. 0xFFFF is a failed receive,
// 0xFFFE a poll that finds nothing; any other value H is a datagram of the next
// min(H % 4097, bytes left) bytes. When the steps run out, every poll finds nothing. While it
// lives it is the link of the window's exchanges.

#include <cstddef>
#include <cstdint>

#include "net/window_link.h"
#include "tests/net/scripted_link.h"
#include "tests/support/seam_guard.h"

constexpr uint16_t kStepFailedReceive = 0xFFFF;
constexpr uint16_t kStepNothing = 0xFFFE;

class FuzzLink : public ScriptedLink {
 public:
  FuzzLink(const uint8_t* data, size_t size);
  ~FuzzLink() override;

  PollResult Poll(ReceiveArea& area) override;

  // Clears the poison. Call it as soon as the exchange returns: its frame is gone, and the
  // next calls reuse that stack memory.
  void ReleaseArea();

  // The last datagram delivered, as the exchange saw it.
  Bytes lastDatagram;

 private:
  uint8_t* poisoned_ = nullptr;
  SeamGuard<Link*> window_{SetWindowLink, this};
};

// Appends one step for a datagram in the input format above (used to write seeds).
void AppendDatagramStep(Bytes& input, const Bytes& datagram);
