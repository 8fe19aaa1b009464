#pragma once
// The one entry to every dunmere-cli command: a session for the command, given to its runner.

#include <cstdio>

#include "cli/command_line/cli_options.h"
#include "cli/session/session.h"

// Runs the command of the options, reading --password-file first; returns its exit status.
ExitStatus RunCommand(const CliOptions& options, const CliPlatform& platform, std::FILE* out,
                      std::FILE* err);
