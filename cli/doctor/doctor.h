#pragma once
// dunmere-cli doctor: the interfaces, the group's route, port 13579, a search by the group and
// one by the directed broadcast address from each interface, the first adapters' shares and this
// host's SMB client (share_checks.h), and the host's firewall (firewall.h); then the report of
// diagnosis.h.

#include "cli/doctor/diagnosis.h"
#include "cli/session/session.h"

// Runs the checks and searches; sends nothing but the searches' requests, and for the shares
// the resolver's queries and TCP connections that are closed as soon as they are made.
DoctorFindings Examine(Session& session);

// Prints the report (text, or JSON with --json); kDone when an adapter answered, else kFailed.
ExitStatus RunDoctor(Session& session);
