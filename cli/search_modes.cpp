/*
 * Plans and runs search --broadcast and --sweep on the window's endpoint. PlanSearches turns the
 * options and interfaces into SearchSteps. RunSearchMode then takes each step in order: it opens
 * the endpoint on the step's local address, runs a sweep or a single search, prints refused sends,
 * and merges that step's adapters before the whole list is written. A SweepLink replaces the
 * active link only while a sweep listens. `full` records whether any step heard more adapters than
 * the list keeps.
 */
#include "cli/search_modes.h"

#include <algorithm>

#include "cli/ipv4_networks.h"
#include "cli/report.h"
#include "cli/sweep_link.h"
#include "net/discovery.h"
#include "net/exchange_limits.h"

namespace {

// This is the exit status for an endpoint that will not open, beside RunSearchMode's 0, 1 and 2.
constexpr int kEndpointFailed = 3;
// How long the sweep listens after its last request when --timeout asks for less: the
// window's listening time after its last request, with room for a reply's way back.
constexpr int kSweepQuietMs = 1200;
// The number of requests one search sends is taken from the length of kSearchSendPausesMs; it sets
// how long a sweep takes to send.
constexpr int kSearchRequests = int(sizeof kSearchSendPausesMs / sizeof kSearchSendPausesMs[0]);

// One search: the endpoint bound to a local address, requests to the target or swept.
struct SearchStep {
  AddressOctets local;
  std::optional<AddressOctets> target;    // --broadcast: the directed broadcast address
  std::vector<AddressOctets> sweepHosts;  // --sweep: every host address to send to
};

std::string SweepTooWide(const Ipv4Network& network, const std::string& interfaceName) {
  return "--sweep: the subnet " + NetworkText(network) + " of " + interfaceName +
         " is wider than a /" + std::to_string(kWidestSweepPrefix) +
         "; sweep a part of it, such as --sweep " + AddressString(network.network) + "/24";
}

// The searches the options ask for, or the reason for refusing them (bad input).
std::optional<std::string> PlanSearches(const CliOptions& options, const SearchPlatform& platform,
                                        std::vector<SearchStep>& steps) {
  std::vector<LocalInterface> interfaces = platform.interfaces();
  // These addresses are gathered before --bind narrows the interfaces, so hostsBut drops every one
  // of the machine's own addresses from any network.
  std::vector<AddressOctets> localAddresses;
  for (const LocalInterface& local : interfaces) localAddresses.push_back(local.address);
  auto hostsBut = [&](const Ipv4Network& network) {
    std::vector<AddressOctets> hosts = HostAddresses(network);
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(),
                               [&](const AddressOctets& host) {
                                 return std::count(localAddresses.begin(), localAddresses.end(),
                                                   host) > 0;
                               }),
                hosts.end());
    return hosts;
  };

  if (options.sweepNetwork) {
    // From --bind, else from the address that the route to the network chooses.
    std::optional<AddressOctets> local = options.bindAddress;
    // The network's first host address serves as the destination for the route lookup; there is no
    // lookup when --bind gave the address.
    if (!local) local = platform.routeSource(HostAddresses(*options.sweepNetwork).front());
    if (!local) return "no route leads to " + NetworkText(*options.sweepNetwork);
    // A --sweep network always gives exactly one step, whatever the interfaces; this path does not
    // check --bind's address against them.
    steps.push_back({*local, std::nullopt, hostsBut(*options.sweepNetwork)});
    return std::nullopt;
  }
  if (options.bindAddress) {
    // Only the interface that carries --bind's address stays in the list.
    interfaces.erase(std::remove_if(interfaces.begin(), interfaces.end(),
                                    [&](const LocalInterface& local) {
                                      return local.address != *options.bindAddress;
                                    }),
                     interfaces.end());
    if (interfaces.empty())
      return "--bind " + AddressString(*options.bindAddress) + " is no up interface's address";
  }
  for (const LocalInterface& local : interfaces) {
    const Ipv4Network network = NetworkOf(local.address, local.netmask);
    if (options.searchMode == SearchMode::kBroadcast) {
      steps.push_back({local.address, BroadcastAddress(network), {}});
    } else {
      // A prefix below kWidestSweepPrefix means a wider network than a sweep may cover, and it
      // refuses the whole plan at the first such interface.
      if (network.prefix < kWidestSweepPrefix) return SweepTooWide(network, local.name);
      steps.push_back({local.address, std::nullopt, hostsBut(network)});
    }
  }
  return std::nullopt;
}

bool Sweep(const CliOptions& options, const std::vector<AddressOctets>& hosts) {
  SweepLink sweep(SocketLink(), hosts, SendToAddress);
  Link* const previous = SetActiveLink(&sweep);
  // The listening time is the larger of --timeout's and the time until the last datagram is due
  // plus kSweepQuietMs, so a short --timeout still hears the last hosts' replies.
  const int64_t quietFrom = SweepLink::SendingMs(hosts.size(), kSearchRequests) + kSweepQuietMs;
  const bool full =
      ListenForAdapters(int(std::max<int64_t>(options.listenMs.value_or(0), quietFrom)));
  // Restoring the previous link keeps later searches from using this SweepLink, which ends with
  // this call.
  SetActiveLink(previous);
  return full;
}

}  // namespace

SearchPlatform PlatformSearch(std::string (*openEndpoint)(const EndpointConfig& config)) {
  return {openEndpoint, LocalInterfaces, RouteSourceFor};
}

bool SearchOnce(const CliOptions& options) {
  // With --timeout it listens for that long and reports whether the list filled; without it, the
  // window's search runs and never reports the list full.
  if (options.listenMs) return ListenForAdapters(*options.listenMs);
  SearchAdapters();
  return false;
}

std::string SendFailureLine() {
  const int failed = EndpointFailedSends();
  if (failed == 0) return {};
  std::string line = "dunmere-cli: " + EndpointSendFailure();
  // For example, three refused sends give the endpoint's message followed by " (and 2 more
  // requests not sent)".
  if (failed > 1) line += " (and " + std::to_string(failed - 1) + " more requests not sent)";
  return line + "\n";
}

int RunSearchMode(const CliOptions& options, const SearchPlatform& platform, FILE* out, FILE* err) {
  std::vector<SearchStep> steps;
  if (const auto refusal = PlanSearches(options, platform, steps)) {
    WriteText(err, "dunmere-cli: " + *refusal + "\n");
    // A refusal is bad input, so the status is 2.
    return 2;
  }
  if (steps.empty()) {
    std::fputs("no IPv4 interface is up to search on\n", err);
    return 1;
  }
  FoundAdapters found;
  bool full = false;
  for (const SearchStep& step : steps) {
    // Each step reopens the endpoint on its own local address (with the broadcast target, or none
    // for a sweep); the first failure ends the run with status 3.
    const std::string failure = platform.openEndpoint({step.local, step.target});
    if (!failure.empty()) {
      WriteText(err, EndpointFailureLine(failure));
      return kEndpointFailed;
    }
    full |= options.searchMode == SearchMode::kSweep ? Sweep(options, step.sweepHosts)
                                                     : SearchOnce(options);
    WriteText(err, SendFailureLine());
    // TakeFoundAdapters labels this step's adapters with its local address; `full` becomes true if
    // any step filled the list.
    full |= MergeFoundAdapters(found, TakeFoundAdapters(AddressString(step.local)));
  }
  return WriteFoundAdapters(options.json, found, full, out, err);
}
