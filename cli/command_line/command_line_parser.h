#pragma once
// The command line of dunmere-cli checked against the command table, apart from running
// anything: no file is read and nothing is sent.

#include <optional>
#include <string>

#include "cli/command_line/cli_options.h"

// Fills options, or returns a one-line usage error.
std::optional<std::string> ParseCommandLine(int argc, const char* const argv[],
                                            CliOptions& options);
