#pragma once
// The host-wide lock under which runs of dunmere-cli take turns at UDP port 13579: a unicast
// reply reaches only one of the sockets that share the port, so only one run may listen at a
// time (port_lock_posix.cpp: a file lock; port_lock_win32.cpp: a named mutex). Whoever holds the
// lock is known only as the system tells, never by a record that anyone could write, and a lock
// whose holder has not bound the port is no turn (session.cpp goes on after a short wait).

#include <string>

struct PortLockAttempt {
  enum Outcome {
    kTaken,     // this run holds the lock until UnlockPort
    kHeld,      // another process holds it
    kUnusable,  // no lock can be had here: runs do not take turns (`why` says what is wrong)
  };
  Outcome outcome = kUnusable;
  // kHeld: the holder as the system names it, such as "python3 (pid 42, user nobody)"; empty
  // where it does not tell (local bytes, not yet escaped for output).
  std::string holder;
  // kHeld: whether the holder has the port bound, or may have (where the system does not tell).
  bool holderHasPort = true;
  std::string why;  // kUnusable: the reason, for a warning
};

// Takes the lock without waiting. A run that finds it held joins the runs that wait for it
// (OthersWaitForPort) until it takes it, or until UnlockPort.
PortLockAttempt TryLockPort();

// Gives back the lock that TryLockPort took, and leaves the runs that wait.
void UnlockPort();

// Whether other runs wait for the lock, so that a run that takes turn after turn (watch) lets
// them go first.
bool OthersWaitForPort();
