#pragma once
// SIGINT (Ctrl-C, on Windows too) and SIGTERM ask a command that runs until interrupted to stop
// and end cleanly; a second one ends the process at once, as usual.

// Installs the handlers and forgets any earlier request.
void CatchStopSignals();
bool StopRequested();
// What the handlers do; tests ask for a stop this way.
void RequestStop();
