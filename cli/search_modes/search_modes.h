#pragma once
// dunmere-cli search: by the group (or --target) as the window searches, from every interface
// (--all-interfaces), and for LANs that drop multicast by each interface's directed broadcast
// address (--broadcast) or to every host address (--sweep).

#include "cli/session/session.h"

// The adapters found, or why none; returns the exit status.
ExitStatus RunSearch(Session& session);
