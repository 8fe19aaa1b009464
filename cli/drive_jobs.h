#pragma once
// The window's drive jobs from the command line: map a share of an adapter to a letter, unmap a
// letter, list the mapped letters, open an adapter's web page. They run on the active drive
// system and write with C stdio.

#include <cstdio>

#include "cli/actions.h"
#include "cli/options.h"

bool IsDriveJob(CliCommand command);

// Runs map, unmap, drives or open; returns the exit status as RunCli does.
int RunDriveJob(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform);
