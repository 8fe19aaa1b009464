#pragma once
// The adapter that a command names, by its address or by its identity, as a search finds it.

#include "cli/session/session.h"

// Searches as the options ask, and makes the adapter that they name (CliOptions::identity, else
// CliOptions::address) the one that commands go to: g_link.workingAddress is its address now.
// kDone, or the failure's status after saying why.
[[nodiscard]] ExitStatus SelectAdapter(Session& session);
