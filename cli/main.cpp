// dunmere-cli: the storage adapters of the LAN from the command line.
#include <cstdio>

#include "cli/actions.h"
#include "cli/doctor.h"
#include "cli/drive_jobs.h"
#include "cli/options.h"
#include "cli/password_prompt.h"
#include "cli/search_modes.h"
#include "cli/web_page_opener.h"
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
  if (!options.passwordFileWarning.empty())
    std::fputs(("dunmere-cli: warning: " + options.passwordFileWarning + "\n").c_str(), stderr);
  if (options.command == CliCommand::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
#ifdef _WIN32
  constexpr bool kHasNetworkDrives = true;
#else
  constexpr bool kHasNetworkDrives = false;
#endif
  const CliPlatform platform{PromptForPassword, OpenEndpoint, InterfaceAddresses, OpenWebPage,
                             kHasNetworkDrives};
  const SearchPlatform searchPlatform = PlatformSearch(OpenEndpoint);
  int status;
  if (IsDriveJob(options.command))
    status = RunDriveJob(options, stdout, stderr, platform);
  else if (options.command == CliCommand::kDoctor)
    status = RunDoctor(options, searchPlatform, stdout);
  else if (options.searchMode != SearchMode::kGroup)
    status = RunSearchMode(options, searchPlatform, stdout, stderr);
  else
    status = RunCli(options, stdout, stderr, platform);
  if (endpointOpen) NetworkShutdown();
  return status;
}
