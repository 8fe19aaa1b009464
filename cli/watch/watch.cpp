#include "cli/watch/watch.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "cli/host/stop_signal.h"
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

}  // namespace

ExitStatus RunWatch(Session& session) {
  const CliOptions& options = session.Options();
  CatchStopSignals();
  const int searchMs = options.listenMs.value_or(kListeningSearchMs);
  const int intervalMs = options.intervalMs.value_or(std::max(kWatchIntervalMs, searchMs));
  session.StopWhenAsked(StopRequested);
  session.SayFailuresOnce();
  Link& link = session.LinkStack();
  WatchedAdapters watched;
  std::set<std::string> warned;
  int searches = 0;
  int missed = 0;  // searches that could not run
  bool missing = false;
  while (!StopRequested()) {
    // The port is held for each search only, so that other runs take their turns between; a
    // search whose turn has to wait is late, not skipped. An endpoint that cannot be set up
    // ends the watch at its first search; later (an interface gone for a while, the port taken
    // by another program) it costs the searches until it can be again, said when it starts and
    // when it ends.
    const ExitStatus opened = session.Open({options.bindAddress, options.targetAddress});
    const int64_t start = link.NowMilliseconds();  // a late search sets the pace from then
    if (StopRequested()) break;
    if (opened && searches == 0) return opened;
    missed += opened != kDone;
    if (missing && !opened)
      session.Err("dunmere-cli: the UDP endpoint is set up again: the searches go on\n");
    missing = opened != kDone;
    if (!opened) {
      // What each search heard at each address, apart from the session's log of all searches:
      // an adapter renamed between two searches is no other host answering in its name.
      SharedAddressLog heard;
      // No progress line: the lines of what changed are the output a person watches.
      const SearchOutcome outcome = session.Search(
          [&](Link& searchLink, const ReplyObserver& observe) {
            DropQueuedDatagrams(searchLink, kDrainMs);
            return SearchForAdapters(searchLink, session.ClientTag(), Listening::For(searchMs),
                                     [&](const FoundAdapter& reply, bool listed) {
                                       observe(reply, listed);
                                       heard.Take(reply);
                                       watched.Hear(reply, listed);
                                     });
          },
          0);
      if (StopRequested()) break;  // the search was cut short: what it heard is not all
      ++searches;
      session.Out(WatchLines(watched.Take(outcome.adapters, outcome.full), Now(), options.json));
      session.Flush();
      session.Err(NewWarningLines(heard.Warnings(), warned));
    }
    session.Close();
    for (int64_t left = start + intervalMs - link.NowMilliseconds(); left > 0;
         left = start + intervalMs - link.NowMilliseconds())
      link.Pause(int(std::min<int64_t>(left, kStopCheckMs)));
  }
  session.Out(WatchEndLine(searches, Now(), options.json));
  // A script learns that the watch was blind for a while.
  return missed > 0 ? kEndpointFailed : kDone;
}
