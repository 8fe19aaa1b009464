/*
 * Reads the password file into options.password once the command runs, keeps any warning from the
 * read, and applies the --password length rule to what was read.
 */
#include "cli/command_line/given_password_file.h"

#include "cli/command_line/argument_values.h"
#include "cli/host/password_file.h"

std::optional<std::string> ReadGivenPasswordFile(CliOptions& options) {
  if (!options.passwordFile) return std::nullopt;
  std::string warning;
  if (auto error = ReadPasswordFile(*options.passwordFile, options.password.emplace(), warning))
    return error;
  if (!warning.empty()) options.warnings.push_back(warning);
  return PasswordLengthError(*options.password);
}
