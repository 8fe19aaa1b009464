// dunmere-cli: the storage adapters of the LAN from the command line.
#include <cstdio>

#include "cli/actions.h"
#include "cli/options.h"
#include "cli/password_prompt.h"
#include "net/endpoint.h"

namespace {

bool endpointOpen = false;

// --all-interfaces opens the endpoint once per interface: the previous one is closed first.
std::string OpenEndpoint(const EndpointConfig& config) {
  if (endpointOpen) NetworkShutdown();
  // A socket layer that did not start is not shut down; its failure is in the text.
  endpointOpen = NetworkStartup(config);
  return EndpointSetupFailure();
}

std::vector<AddressOctets> InterfaceAddresses() {
  return PlatformHostAddressLookups().interfaceAddresses();
}

}  // namespace

int main(int argc, char* argv[]) {
  CliOptions options;
  if (const auto error = ParseCommandLine(argc, argv, options)) {
    std::fputs(("dunmere-cli: " + *error + "\n").c_str(), stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.command == CliCommand::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const int status =
      RunCli(options, stdout, stderr, {PromptForPassword, OpenEndpoint, InterfaceAddresses});
  if (endpointOpen) NetworkShutdown();
  return status;
}
