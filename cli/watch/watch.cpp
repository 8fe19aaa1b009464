#include "cli/watch/watch.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "cli/host/stop_signal.h"
#include "cli/search_modes/search_modes.h"
#include "cli/watch/watch_lines.h"
#include "cli/adapters/shared_addresses.h"
#include "net/adapter_search.h"
#include "net/link.h"

namespace {

// Between searches a stop is looked for this often.
constexpr int kStopCheckMs = 100;
// Before each search what the socket holds is dropped for at most this long: a flood that goes
// on is then the search's to bear (watch_rounds.h).
constexpr int kDrainMs = 500;

std::string Now() {
  return UtcTimeText(int64_t(std::time(nullptr)));
}

// One round of watch: a search by each step on an endpoint opened for it, what they heard
// merged; the first endpoint that cannot be set up ends the round, which then tells nothing.
struct Round {
  ExitStatus opened = kDone;
  int64_t startMs = 0;  // when the first search began, after its turn at the port
  FoundAdapters adapters;
  bool full = false;
};

Round SearchRound(Session& session, const std::vector<SearchStep>& steps, int listenMs,
                  WatchedAdapters& watched, SharedAddressLog& heard) {
  Round round;
  for (const SearchStep& step : steps) {
    round.opened = session.Open(step.endpoint);
    if (&step == &steps.front()) round.startMs = session.LinkStack().NowMilliseconds();
    if (round.opened || StopRequested()) return round;
    const Listening listening = Listening::For(StepListenMs(step, listenMs));
    // No progress line: the lines of what changed are the output a person watches.
    const SearchOutcome outcome = session.Search(
        [&](Link& link, const ReplyObserver& observe) {
          DropQueuedDatagrams(link, kDrainMs);
          return SearchStepOn(session, step, link, listening,
                              [&](const FoundAdapter& reply, bool listed) {
                                observe(reply, listed);
                                heard.Take(reply);
                                watched.Hear(reply, listed);
                              });
        },
        0);
    round.full |= MergeFoundAdapters(round.adapters, outcome.adapters) || outcome.full;
  }
  return round;
}

}  // namespace

ExitStatus RunWatch(Session& session) {
  const CliOptions& options = session.Options();
  std::vector<SearchStep> steps;  // the interfaces as they are when the watch begins
  if (const ExitStatus status = PlanSearches(session, steps)) return status;
  CatchStopSignals();
  const int searchMs = SearchListening(options).listenMs;
  const int intervalMs = options.intervalMs.value_or(std::max(kWatchIntervalMs, searchMs));
  session.StopWhenAsked(StopRequested);
  session.SayFailuresOnce();
  Link& link = session.LinkStack();
  WatchedAdapters watched;
  std::set<std::string> warned;
  int searches = 0;
  int missed = 0;  // rounds that could not run
  bool missing = false;
  while (!StopRequested()) {
    // The port is held for each round only, so that other runs take their turns between; a
    // round whose turn has to wait is late, not skipped, and sets the pace from then. An
    // endpoint that cannot be set up ends the watch at its first round; later (an interface
    // gone for a while, the port taken by another program) it costs the rounds until it can be
    // again, said when it starts and when it ends.
    // What each round heard at each address, apart from the session's log of all searches:
    // an adapter renamed between two rounds is no other host answering in its name.
    SharedAddressLog heard;
    const Round round = SearchRound(session, steps, searchMs, watched, heard);
    if (StopRequested()) break;  // the round was cut short: what it heard is not all
    if (round.opened && searches == 0) return round.opened;
    missed += round.opened != kDone;
    if (missing && !round.opened)
      session.Err("dunmere-cli: the UDP endpoint is set up again: the searches go on\n");
    missing = round.opened != kDone;
    if (!round.opened) {
      ++searches;
      session.Out(WatchLines(watched.Take(round.adapters, round.full), Now(), options.json));
      session.Flush();
      session.Err(NewWarningLines(heard.Warnings(), warned));
    }
    session.Close();
    for (int64_t left = round.startMs + intervalMs - link.NowMilliseconds(); left > 0;
         left = round.startMs + intervalMs - link.NowMilliseconds())
      link.Pause(int(std::min<int64_t>(left, kStopCheckMs)));
  }
  session.Out(WatchEndLine(searches, Now(), options.json));
  // A script learns that the watch was blind for a while.
  return missed > 0 ? kEndpointFailed : kDone;
}
