#pragma once
// A link whose polls answer from a script, with pauses recorded and a simulated clock instead of
// real waiting: the exchanges' counting rules run exactly and in microseconds.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "net/endpoint.h"
#include "net/link.h"
#include "tests/support/seam_guard.h"

using Bytes = std::vector<uint8_t>;

// The newest one alive is the LAN that the fixtures' links lead to (Latest), so that a test can
// start a fresh script in the middle; the one before comes back after it.
class ScriptedLink : public Link {
 public:
  static ScriptedLink& Latest();

  void QueueDatagram(Bytes bytes);
  void QueueNothing(int polls = 1);
  void QueueFailedReceive(int polls = 1);
  // What every poll gives once the script has run out (default: no datagram after 10 ms).
  void WhenScriptRunsOut(PollOutcome outcome, int elapsedMs, Bytes bytes = {});

  void Send(const uint8_t* bytes, int count) override;
  PollResult Poll(ReceiveArea& area) override;
  void Pause(int milliseconds) override;
  int64_t NowMilliseconds() override { return now_; }

  std::vector<Bytes> sent;
  std::vector<int> pauses;
  int polls = 0;
  std::function<void()> onSend;  // runs before each request is recorded
  size_t QueuedSteps() const { return script_.size(); }

 private:
  struct Step {
    PollOutcome outcome;
    Bytes bytes;
    int elapsedMs;
  };
  PollResult Deliver(const Step& step, ReceiveArea& area);

  static ScriptedLink* SetLatest(ScriptedLink* link);

  SeamGuard<ScriptedLink*> latest_{SetLatest, this};
  std::deque<Step> script_;
  Step whenEmpty_{PollOutcome::kNoDatagram, {}, 10};
  int64_t now_ = 0;
};

// Passes everything to the newest scripted link alive.
class LatestScriptedLink : public Link {
 public:
  void Send(const uint8_t* bytes, int count) override { ScriptedLink::Latest().Send(bytes, count); }
  PollResult Poll(ReceiveArea& area) override { return ScriptedLink::Latest().Poll(area); }
  void Pause(int milliseconds) override { ScriptedLink::Latest().Pause(milliseconds); }
  int64_t NowMilliseconds() override { return ScriptedLink::Latest().NowMilliseconds(); }
};

// An endpoint as the code under test owns one: a tag of the test's choice on the newest scripted
// link; onClose runs when it is destroyed.
class ScriptedEndpoint : public Endpoint {
 public:
  explicit ScriptedEndpoint(const ClientTagBytes& clientTag, std::function<void()> onClose = {})
      : Endpoint(clientTag), onClose_(std::move(onClose)) {}
  ~ScriptedEndpoint() override {
    if (onClose_) onClose_();
  }

  void Send(const uint8_t* bytes, int count) override { latest_.Send(bytes, count); }
  PollResult Poll(ReceiveArea& area) override { return latest_.Poll(area); }
  void Pause(int milliseconds) override { latest_.Pause(milliseconds); }
  int64_t NowMilliseconds() override { return latest_.NowMilliseconds(); }

 private:
  LatestScriptedLink latest_;
  std::function<void()> onClose_;
};
