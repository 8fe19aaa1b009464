#pragma once
// dunmere-cli's searches for LANs that drop multicast: --broadcast and --sweep, from each
// interface (or the --bind one), over the endpoint and the search of the window.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/found_adapters.h"
#include "cli/local_interfaces.h"
#include "cli/options.h"
#include "net/endpoint.h"

// What the searches need of the machine; tests give their own.
struct SearchPlatform {
  // (Re)opens the UDP endpoint; returns the failed step's text, empty when it is ready.
  std::string (*openEndpoint)(const EndpointConfig& config);
  std::vector<LocalInterface> (*interfaces)();
  std::optional<AddressOctets> (*routeSource)(const AddressOctets& destination);
};

SearchPlatform PlatformSearch(std::string (*openEndpoint)(const EndpointConfig& config));

// The search exchange the options ask for on the open endpoint: the window's, or with --timeout
// the one that reads every reply. True when more adapters answered than the list keeps.
bool SearchOnce(const CliOptions& options);

// The endpoint's refused sends since it opened, as one line for err; empty when none.
std::string SendFailureLine();

// search --broadcast or --sweep: the adapters on out, "no adapter answered" and what went
// wrong on err; returns the exit status (0 found, 1 none or failed, 2 bad input, 3 endpoint).
int RunSearchMode(const CliOptions& options, const SearchPlatform& platform, FILE* out, FILE* err);
