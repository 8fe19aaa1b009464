/*
 * Keeps a single flag that the SIGINT and SIGTERM handlers set and the running command polls
 * through StopRequested.
 */
#include "cli/host/stop_signal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int signalNumber) {
  // Restoring the default action first means a second signal ends the process at once.
  std::signal(signalNumber, SIG_DFL);
  stopRequested = 1;
}

}  // namespace

void CatchStopSignals() {
  stopRequested = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
  return stopRequested != 0;
}

void RequestStop() {
  stopRequested = 1;
}
