#include "cli/watch/watch.h"

#include <algorithm>
#include <ctime>

#include "cli/host/stop_signal.h"
#include "cli/watch/watch_lines.h"
#include "net/discovery.h"
#include "net/link.h"

namespace {

// The active link while it lives. Once a stop is asked for, nothing more is sent and the clock
// reads a day later, so that the search in progress ends at its next look at the time.
class StoppableLink : public Link {
 public:
  StoppableLink() : below_(ActiveLink()), replaced_(SetActiveLink(this)) {}
  ~StoppableLink() override { SetActiveLink(replaced_); }
  StoppableLink(const StoppableLink&) = delete;
  StoppableLink& operator=(const StoppableLink&) = delete;

  void Send(const uint8_t* bytes, int count) override {
    if (!StopRequested()) below_.Send(bytes, count);
  }
  PollResult Poll(ReceiveArea& area) override { return below_.Poll(area); }
  void Pause(int milliseconds) override {
    if (!StopRequested()) below_.Pause(milliseconds);
  }
  int64_t NowMilliseconds() override {
    return below_.NowMilliseconds() + (StopRequested() ? kDayMs : 0);
  }

 private:
  static constexpr int64_t kDayMs = 24 * 3600 * 1000;
  Link& below_;
  Link* replaced_;
};

// Between searches a stop is looked for this often.
constexpr int kStopCheckMs = 100;

std::string Now() {
  return UtcTimeText(int64_t(std::time(nullptr)));
}

}  // namespace

ExitStatus RunWatch(Session& session) {
  const CliOptions& options = session.Options();
  CatchStopSignals();
  if (const ExitStatus status = session.Open({options.bindAddress, options.targetAddress}))
    return status;
  const int searchMs = options.listenMs.value_or(kListeningSearchMs);
  const int intervalMs = options.intervalMs.value_or(std::max(kWatchIntervalMs, searchMs));
  StoppableLink stoppable;
  WatchedAdapters watched;
  int searches = 0;
  while (!StopRequested()) {
    const int64_t start = stoppable.NowMilliseconds();
    bool full = false;
    // No progress line: the lines of what changed are the output a person watches.
    session.Search([&] { return full = ListenForAdapters(searchMs); }, 0);
    if (StopRequested()) break;  // the search was cut short: what it heard is not all
    ++searches;
    const std::string time = Now();
    for (const WatchEvent& event : watched.Take(TakeFoundAdapters(g_link.localAddressText), full))
      session.Out(WatchLine(event, time, options.json));
    session.Flush();
    for (int64_t left = start + intervalMs - stoppable.NowMilliseconds(); left > 0;
         left = start + intervalMs - stoppable.NowMilliseconds())
      stoppable.Pause(int(std::min<int64_t>(left, kStopCheckMs)));
  }
  session.Out(WatchEndLine(searches, Now(), options.json));
  return kDone;
}
