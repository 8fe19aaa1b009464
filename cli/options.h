#pragma once
// The command line of dunmere-cli, parsed apart from running anything.

#include <optional>
#include <string>

#include "net/host_address.h"

enum class CliCommand { kSearch, kShares, kDhcp, kStatic, kHelp };

struct CliOptions {
  CliCommand command = CliCommand::kHelp;
  std::string address;  // the adapter, for every command but search
  std::string newIp, newNetmask, newGateway;
  std::optional<std::string> password;
  bool json = false;
  // The network options; none given means the window's behaviour.
  std::optional<AddressOctets> bindAddress;    // --bind
  std::optional<AddressOctets> targetAddress;  // --target
  bool allInterfaces = false;                  // --all-interfaces (search only)
  std::optional<int> listenMs;                 // --timeout, in milliseconds
};

// Fills options, or returns a one-line usage error.
std::optional<std::string> ParseCommandLine(int argc, const char* const argv[],
                                            CliOptions& options);

extern const char kUsage[];

// The error for a password longer than a login carries (kCredentialChars), or nothing.
std::optional<std::string> PasswordLengthError(const std::string& password);
