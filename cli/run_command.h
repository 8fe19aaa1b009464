#pragma once
// The one entry to every dunmere-cli command: a session for the command, given to its runner.

#include <cstdio>

#include "cli/command_line/cli_options.h"
#include "cli/session/session.h"

// Runs the command of the options after the command line's warnings; returns its exit status.
// --password-file is read first, into options.password (and its warning into options.warnings).
ExitStatus RunCommand(CliOptions& options, const CliPlatform& platform, std::FILE* out,
                      std::FILE* err);
