#include "cli/search_modes/search_modes.h"

#include <algorithm>

#include "cli/ipv4/ipv4_networks.h"
#include "cli/search_modes/sweep_link.h"
#include "cli/search_modes/sweep_sender.h"
#include "net/adapter_search.h"
#include "net/exchange_limits.h"

namespace {

// How long the sweep listens after its last request when --timeout asks for less: the
// window's listening time after its last request, with room for a reply's way back.
constexpr int kSweepQuietMs = 1200;
constexpr int kSearchRequests = int(sizeof kSearchSendPausesMs / sizeof kSearchSendPausesMs[0]);

// One search: the endpoint bound to a local address, requests to the target or swept.
struct SearchStep {
  AddressOctets local;
  std::optional<AddressOctets> target;    // --target, or --broadcast's directed broadcast address
  std::vector<AddressOctets> sweepHosts;  // --sweep: every host address to send to
};

std::string SweepTooWide(const Ipv4Network& network, const std::string& interfaceName) {
  return "--sweep: the subnet " + NetworkText(network) + " of " + interfaceName +
         " is wider than a /" + std::to_string(kWidestSweepPrefix) +
         "; sweep a part of it, such as --sweep " + AddressString(network.network) + "/24";
}

// The searches the options ask for, or the reason for refusing them (bad input).
std::optional<std::string> PlanSearches(const CliOptions& options, const CliPlatform& platform,
                                        std::vector<SearchStep>& steps) {
  std::vector<LocalInterface> interfaces = platform.host.interfaces();
  const std::vector<LocalInterface> everyInterface = interfaces;  // --bind keeps one below

  if (options.allInterfaces) {
    for (const LocalInterface& local : interfaces)
      if (CanStandForHost(local.address))
        steps.push_back({local.address, options.targetAddress, {}});
    return std::nullopt;
  }
  if (options.sweepNetwork) {
    // From --bind, else from the address that the route to the network chooses.
    std::optional<AddressOctets> local = options.bindAddress;
    if (!local) local = platform.host.routeSource(HostAddresses(*options.sweepNetwork).front());
    if (!local) return "no route leads to " + NetworkText(*options.sweepNetwork);
    steps.push_back({*local, std::nullopt, SweepTargets(*options.sweepNetwork, everyInterface)});
    return std::nullopt;
  }
  if (options.bindAddress) {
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
      if (network.prefix < kWidestSweepPrefix) return SweepTooWide(network, local.name);
      steps.push_back({local.address, std::nullopt, SweepTargets(network, everyInterface)});
    }
  }
  return std::nullopt;
}

// How long a sweep of the hosts listens: until --timeout, and the quiet time after its last
// request at least.
int SweepListenMs(const CliOptions& options, size_t hosts) {
  const int64_t quietFrom = SweepLink::SendingMs(hosts, kSearchRequests) + kSweepQuietMs;
  return int(std::max<int64_t>(options.listenMs.value_or(0), quietFrom));
}

// Sends from the sweep's own sockets and reads through the session's link.
SearchOutcome Sweep(Session& session, int listenMs, const AddressOctets& local,
                    const std::vector<AddressOctets>& hosts) {
  SweepSender sender(local, session.Refusals());
  return session.Search(
      [&](Link& link, const ReplyObserver& observe) {
        SweepLink sweep(link, hosts,
                        [&sender](const AddressOctets& to, const uint8_t* bytes, int count) {
                          sender.Send(to, bytes, count);
                        });
        return SearchForAdapters(sweep, session.ClientTag(), Listening::For(listenMs), observe);
      },
      listenMs);
}

// One search from each planned local address; an adapter that several find keeps the first
// one's local address.
ExitStatus SearchFromEach(Session& session) {
  const CliOptions& options = session.Options();
  std::vector<SearchStep> steps;
  if (const auto refusal = PlanSearches(options, session.Platform(), steps))
    return session.Fail(kBadInput, *refusal);
  if (steps.empty()) return session.Fail(kFailed, "no IPv4 interface is up to search on");
  FoundAdapters found;
  for (const SearchStep& step : steps) {
    if (const ExitStatus status = session.Open({step.local, step.target})) return status;
    if (options.searchMode == SearchMode::kSweep) {
      const int listenMs = SweepListenMs(options, step.sweepHosts.size());
      session.Collect(found, Sweep(session, listenMs, step.local, step.sweepHosts));
    } else {
      session.Collect(found, session.Search());
    }
  }
  return session.ReportFound(found);
}

}  // namespace

ExitStatus RunSearch(Session& session) {
  const CliOptions& options = session.Options();
  if (options.searchMode != SearchMode::kGroup || options.allInterfaces)
    return SearchFromEach(session);
  FoundAdapters found;
  if (const ExitStatus status = session.OpenAndSearch(found)) return status;
  return session.ReportFound(found);
}
