#include "cli/command_line/given_password_file.h"

#include "cli/command_line/argument_values.h"
#include "cli/host/password_file.h"

std::optional<std::string> ReadGivenPasswordFile(CliOptions& options, std::string& warning) {
  if (!options.passwordFile) return std::nullopt;
  if (auto error = ReadPasswordFile(*options.passwordFile, options.password.emplace(), warning))
    return error;
  return PasswordLengthError(*options.password);
}
