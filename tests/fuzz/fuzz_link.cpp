/*
 * Turns fuzzer input into queued link steps and, after each delivered datagram, poisons the unused
 * receive area so AddressSanitizer flags reads past it.
 */
#include "tests/fuzz/fuzz_link.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>

FuzzLink::FuzzLink(const uint8_t* data, size_t size) {
  while (size >= 2) {
    const uint16_t head = uint16_t(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (head == kStepFailedReceive) {
      QueueFailedReceive();
    } else if (head == kStepNothing) {
      QueueNothing();
    } else {
      // A head of 4100 gives 4100 % 4097 = 3 bytes; a last step with fewer bytes left takes only
      // those.
      const size_t length = std::min<size_t>(head % (kPacketAreaSize + 1), size);
      QueueDatagram(Bytes(data, data + length));
      data += length;
      size -= length;
    }
  }
}

FuzzLink::~FuzzLink() {
  ReleaseArea();
}

PollResult FuzzLink::Poll(ReceiveArea& area) {
  // Lifts the previous poison before the next poll writes into the area.
  ReleaseArea();
  const PollResult result = ScriptedLink::Poll(area);
  if (result.outcome == PollOutcome::kDatagram) {
    lastDatagram.assign(area, area + result.length);
    poisoned_ = area;
    const int readable = result.length + 1;  // the datagram and the zero after it
    ASAN_POISON_MEMORY_REGION(area + readable, sizeof area - readable);
  }
  return result;
}

void FuzzLink::ReleaseArea() {
  if (poisoned_) ASAN_UNPOISON_MEMORY_REGION(poisoned_, sizeof(ReceiveArea));
  poisoned_ = nullptr;
}

void AppendDatagramStep(Bytes& input, const Bytes& datagram) {
  const size_t length = datagram.size();
  // The length becomes the head; it reads back as the same length only when it is at most 4096.
  input.push_back(uint8_t(length));
  input.push_back(uint8_t(length >> 8));
  input.insert(input.end(), datagram.begin(), datagram.end());
}
