#pragma once
// The seam below every exchange: send one request, poll once for one datagram, pause, and a
// monotonic clock for the exchanges' overall deadline. The socket endpoint (endpoint.h) is the
// real link; tests pass a scripted one.

#include <cstdint>

#include "net/protocol.h"

enum class PollOutcome { kNoDatagram, kFailedReceive, kDatagram };

struct PollResult {
  PollOutcome outcome;
  int length;  // bytes of the datagram, when outcome is kDatagram
};

// 4096 bytes of datagram and one more for the zero written after it.
using ReceiveArea = uint8_t[kPacketAreaSize + 1];

class Link {
 public:
  virtual ~Link() = default;
  // One datagram to the group.
  virtual void Send(const uint8_t* bytes, int count) = 0;
  // Waits up to 10 ms for one datagram and takes it into the area, then sets area[length] to 0.
  virtual PollResult Poll(ReceiveArea& area) = 0;
  virtual void Pause(int milliseconds) = 0;
  virtual int64_t NowMilliseconds() = 0;
};

// A link laid over another: passes everything to the link below; a layer overrides what it
// changes. Layers are stacked by whoever runs the exchanges, which then take the top one.
class LinkLayer : public Link {
 public:
  explicit LinkLayer(Link& below) : below_(below) {}
  LinkLayer(const LinkLayer&) = delete;
  LinkLayer& operator=(const LinkLayer&) = delete;

  void Send(const uint8_t* bytes, int count) override { below_.Send(bytes, count); }
  PollResult Poll(ReceiveArea& area) override { return below_.Poll(area); }
  void Pause(int milliseconds) override { below_.Pause(milliseconds); }
  int64_t NowMilliseconds() override { return below_.NowMilliseconds(); }

 protected:
  Link& below_;
};

// Takes and drops what the link holds already, until a poll gives no datagram or maxMs have
// passed: a datagram that came before a request is no answer to it, and a host that fills the
// socket between two searches would otherwise fill the next one's list. Returns how many.
int DropQueuedDatagrams(Link& link, int maxMs);
