#pragma once
// dunmere-cli's searches for LANs that drop multicast: --broadcast and --sweep, from each
// interface (or the --bind one), over the endpoint and the search of the window.

#include "cli/session/session.h"

// search --broadcast or --sweep: the adapters found, or why none; returns the exit status.
ExitStatus RunSearchMode(Session& session);
