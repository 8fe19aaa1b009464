#pragma once
// The host-wide lock under which runs of dunmere-cli take turns at UDP port 13579: a unicast
// reply reaches only one of the sockets that share the port, so only one run may listen at a
// time (port_lock_posix.cpp: a file lock; port_lock_win32.cpp: a named mutex).

#include <string>

struct PortLockAttempt {
  enum Outcome {
    kTaken,     // this run holds the lock until UnlockPort
    kHeld,      // another run holds it
    kUnusable,  // no lock can be had here: runs do not take turns (`why` says what is wrong)
  };
  Outcome outcome = kUnusable;
  // kHeld: the holder as it recorded itself, such as "dunmere-cli watch (pid 42)"; a claim that
  // any user of the host could have written, empty when there is none.
  std::string holder;
  std::string why;  // kUnusable: the reason, for a warning
};

// Takes the lock without waiting, recording `command` (such as "dunmere-cli watch") and this
// process for the runs that find it held.
PortLockAttempt TryLockPort(const char* command);

// Gives back the lock that TryLockPort took; nothing when it took none.
void UnlockPort();
