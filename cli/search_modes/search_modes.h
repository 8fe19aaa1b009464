#pragma once
// dunmere-cli search: by the group (or --target) as the window searches, from every interface
// (--all-interfaces), and for LANs that drop multicast by each interface's directed broadcast
// address (--broadcast) or to every host address (--sweep). watch searches by the same steps.

#include <vector>

#include "cli/session/session.h"

// One search: the endpoint it opens (its local address, and --target or --broadcast's directed
// broadcast address), and for --sweep every host address that its requests go to.
struct SearchStep {
  EndpointConfig endpoint;
  std::vector<AddressOctets> sweepHosts;
};

// The searches the options ask for, one for each local address that searches (one by the group
// without --all-interfaces, --broadcast or --sweep); kDone, or the failure that says why there
// are none.
[[nodiscard]] ExitStatus PlanSearches(const Session& session, std::vector<SearchStep>& steps);
// How long the step listens for a listening time of listenMs: a sweep at least until the quiet
// time after its last request.
int StepListenMs(const SearchStep& step, int listenMs);
// The step's search on the session's open endpoint, read through `link`: requests through it, or
// a sweep's from sockets of its own.
SearchOutcome SearchStepOn(Session& session, const SearchStep& step, Link& link,
                           const Listening& listening, const ReplyObserver& observe);

// The adapters found, or why none; returns the exit status.
ExitStatus RunSearch(Session& session);
