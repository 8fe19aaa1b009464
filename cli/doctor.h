#pragma once
// dunmere-cli doctor: the interfaces, the group's route, port 13579, a search by the group and
// one by the directed broadcast address from each interface, and the host's firewall
// (firewall.h); then the report of diagnosis.h.

#include <cstdio>

#include "cli/diagnosis.h"
#include "cli/options.h"
#include "cli/search_modes.h"

// Runs the checks and searches; sends nothing but the searches' requests.
DoctorFindings Examine(const CliOptions& options, const SearchPlatform& platform);

// Prints the report (text, or JSON with --json) on out; returns 0 when an adapter answered,
// 1 when none did.
int RunDoctor(const CliOptions& options, const SearchPlatform& platform, FILE* out);
