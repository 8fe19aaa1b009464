#pragma once
// --password-file, read when the command runs: the parser only records the path.

#include <optional>
#include <string>

#include "cli/command_line/cli_options.h"

// Sets options.password to the first line of options.passwordFile, refused as --password is
// when too long; or returns why the file is refused. Adds a warning when other users may read the
// file. Does nothing without --password-file.
std::optional<std::string> ReadGivenPasswordFile(CliOptions& options);
