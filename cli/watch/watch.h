#pragma once
// dunmere-cli watch: a search every interval until a stop signal, with a line for each change
// that watch_rounds.h finds.

#include "cli/session/session.h"

// Runs until SIGINT or SIGTERM; kDone then, kEndpointFailed when the endpoint could not be set up
// at the first search or for any later one.
ExitStatus RunWatch(Session& session);
