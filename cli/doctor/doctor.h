#pragma once
// dunmere-cli doctor: the interfaces, the group's route, port 13579, a search by the group and
// one by the directed broadcast address from each interface, and the host's firewall
// (firewall.h); then the report of diagnosis.h.

#include "cli/doctor/diagnosis.h"
#include "cli/session/session.h"

// Runs the checks and searches; sends nothing but the searches' requests.
DoctorFindings Examine(Session& session);

// Prints the report (text, or JSON with --json); kDone when an adapter answered, else kFailed.
ExitStatus RunDoctor(Session& session);
