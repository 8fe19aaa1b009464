#pragma once
// The adapter that a command names, by its address or by its identity, as a search finds it.

#include "cli/session/session.h"

// What a command's search found, and the adapter the options name among it.
struct SelectedAdapter {
  FoundAdapters found;
  FoundAdapter adapter;
};

// Searches as the options ask, and finds the adapter that they name (CliOptions::identity, else
// CliOptions::address). kDone, or the failure's status after saying why.
[[nodiscard]] ExitStatus SelectAdapter(Session& session, SelectedAdapter& selected);
