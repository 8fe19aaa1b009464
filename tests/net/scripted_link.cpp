/*
 * Runs a scripted link: each Poll takes the next queued step, or the fallback step once the queue
 * is empty, and advances the simulated clock by that step's elapsed time. A datagram step copies
 * its bytes into the receive area. Send runs onSend and then records the request, and Pause
 * records its length and advances the same clock. One static slot holds the newest link, and
 * SetLatest swaps a link in and returns the one it replaced.
 */
#include "tests/net/scripted_link.h"

#include <cstring>
#include <utility>

namespace {

ScriptedLink*& LatestSlot() {
  static ScriptedLink* latest = nullptr;
  return latest;
}

}  // namespace

ScriptedLink* ScriptedLink::SetLatest(ScriptedLink* link) {
  // Returns the link it replaces, so that link can be put back in the slot.
  return std::exchange(LatestSlot(), link);
}

ScriptedLink& ScriptedLink::Latest() {
  return *LatestSlot();
}

void ScriptedLink::QueueDatagram(Bytes bytes) {
  script_.push_back({PollOutcome::kDatagram, std::move(bytes), 0});
}

void ScriptedLink::QueueNothing(int polls) {
  // Each empty poll costs 10 ms of simulated time, while datagrams and failed receives queued here
  // cost none.
  for (int i = 0; i < polls; ++i) script_.push_back({PollOutcome::kNoDatagram, {}, 10});
}

void ScriptedLink::QueueFailedReceive(int polls) {
  for (int i = 0; i < polls; ++i) script_.push_back({PollOutcome::kFailedReceive, {}, 0});
}

void ScriptedLink::WhenScriptRunsOut(PollOutcome outcome, int elapsedMs, Bytes bytes) {
  whenEmpty_ = {outcome, std::move(bytes), elapsedMs};
}

void ScriptedLink::Send(const uint8_t* bytes, int count) {
  if (onSend) onSend();
  sent.emplace_back(bytes, bytes + count);
}

PollResult ScriptedLink::Poll(ReceiveArea& area) {
  ++polls;
  if (script_.empty()) return Deliver(whenEmpty_, area);
  const Step step = std::move(script_.front());
  script_.pop_front();
  return Deliver(step, area);
}

// Like a socket: copies the datagram over whatever the area held and zeroes the byte after it.
PollResult ScriptedLink::Deliver(const Step& step, ReceiveArea& area) {
  // The clock advances for every outcome, failed receives included.
  now_ += step.elapsedMs;
  if (step.outcome != PollOutcome::kDatagram) return {step.outcome, 0};
  const int length = int(step.bytes.size());
  if (length > 0) std::memcpy(area, step.bytes.data(), step.bytes.size());
  // The terminator is written one byte past the datagram, so the area must hold one byte more than
  // the longest datagram scripted.
  area[length] = 0;
  return {PollOutcome::kDatagram, length};
}

void ScriptedLink::Pause(int milliseconds) {
  pauses.push_back(milliseconds);
  now_ += milliseconds;
}
