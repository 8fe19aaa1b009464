#pragma once
// The one entry to every dunmere-cli command: a session for the command, given to its runner.

#include <cstdio>

#include "cli/session/options.h"
#include "cli/session/session.h"

// Runs the command of the options; returns its exit status.
ExitStatus RunCommand(const CliOptions& options, const CliPlatform& platform, std::FILE* out,
                      std::FILE* err);
