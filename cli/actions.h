#pragma once
// The commands of dunmere-cli on the device-link core. Each returns the process exit status:
// 0 done, 1 failed (one line on err says why), 2 bad input (nothing sent), 3 the UDP endpoint
// could not be set up (nothing sent).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "net/endpoint.h"

// What the commands need of the machine; tests give their own.
struct CliPlatform {
  // A password typed at the terminal, or nothing.
  std::optional<std::string> (*prompt)(const char* prompt);
  // (Re)opens the UDP endpoint; returns the failed step's text, empty when it is ready.
  std::string (*openEndpoint)(const EndpointConfig& config);
  // The addresses of the up, non-loopback IPv4 interfaces, for --all-interfaces.
  std::vector<AddressOctets> (*interfaceAddresses)();
  // Opens the adapter's web page in the desktop's browser; returns why it could not, empty
  // when done.
  std::string (*openWebPage)(const char* adapterIp) = nullptr;
  // Whether map, unmap and drives can run: Windows networking is there (the active drive
  // system answers them).
  bool hasNetworkDrives = false;
};

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err,
           const CliPlatform& platform);
