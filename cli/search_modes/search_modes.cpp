/*
 * Plans the search steps from the options and the host's interfaces, and runs them through a
 * Session. StepsOf builds the steps, and PlanSearches turns a refusal or an empty plan into a
 * failure. RunSearch opens each step's endpoint in order and collects the adapters. Sweep steps
 * read through a SweepLink over the session's link, while a SweepSender's own sockets send their
 * requests. StepListenMs stretches a sweep's listening past its last due request.
 */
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
// The number of requests one search sends is taken from the length of kSearchSendPausesMs; it sets
// how long a sweep takes to send.
constexpr int kSearchRequests = int(sizeof kSearchSendPausesMs / sizeof kSearchSendPausesMs[0]);

std::string SweepTooWide(const Ipv4Network& network, const std::string& interfaceName) {
  return "--sweep: the subnet " + NetworkText(network) + " of " + interfaceName +
         " is wider than a /" + std::to_string(kWidestSweepPrefix) +
         "; sweep a part of it, such as --sweep " + AddressString(network.network) + "/24";
}

// The searches the options ask for, or the reason for refusing them (bad input).
std::optional<std::string> StepsOf(const CliOptions& options, const CliPlatform& platform,
                                   std::vector<SearchStep>& steps) {
  // A group search without --all-interfaces makes one step from --bind and --target as given, and
  // it asks for no interfaces at all.
  if (options.searchMode == SearchMode::kGroup && !options.allInterfaces) {
    steps.push_back({{options.bindAddress, options.targetAddress}, {}});
    return std::nullopt;
  }
  std::vector<LocalInterface> interfaces = platform.host.interfaces();
  // The copy is taken before --bind filters the list, so that SweepTargets sees every local
  // address, not only the one that is kept.
  const std::vector<LocalInterface> everyInterface = interfaces;  // --bind keeps one below

  if (options.allInterfaces) {
    // Only addresses that CanStandForHost accepts get a step; if none is accepted, the plan is
    // empty and PlanSearches reports no interface up.
    for (const LocalInterface& local : interfaces)
      if (CanStandForHost(local.address))
        steps.push_back({{local.address, options.targetAddress}, {}});
    return std::nullopt;
  }
  if (options.sweepNetwork) {
    // From --bind, else from the address that the route to the network chooses.
    std::optional<AddressOctets> local = options.bindAddress;
    // The network's first host address serves as the destination for the route lookup; there is no
    // lookup when --bind gave the address.
    if (!local) local = platform.host.routeSource(HostAddresses(*options.sweepNetwork).front());
    if (!local) return "no route leads to " + NetworkText(*options.sweepNetwork);
    steps.push_back({{*local, std::nullopt}, SweepTargets(*options.sweepNetwork, everyInterface)});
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
      steps.push_back({{local.address, BroadcastAddress(network)}, {}});
    } else {
      // The first interface wider than a sweep may cover refuses the whole plan.
      if (network.prefix < kWidestSweepPrefix) return SweepTooWide(network, local.name);
      steps.push_back({{local.address, std::nullopt}, SweepTargets(network, everyInterface)});
    }
  }
  return std::nullopt;
}

}  // namespace

ExitStatus PlanSearches(const Session& session, std::vector<SearchStep>& steps) {
  // A refusal is checked before emptiness: it counts as usage, while an empty plan counts as a
  // network failure.
  if (const auto refusal = StepsOf(session.Options(), session.Platform(), steps))
    return session.Fail(FailureKind::kUsage, *refusal);
  if (steps.empty())
    return session.Fail(FailureKind::kNetwork, "no IPv4 interface is up to search on");
  return kDone;
}

int StepListenMs(const SearchStep& step, int listenMs) {
  // A step that is not a sweep listens exactly listenMs, which is 0 when no --timeout was given.
  if (step.sweepHosts.empty()) return listenMs;
  const int64_t quietFrom =
      SweepLink::SendingMs(step.sweepHosts.size(), kSearchRequests) + kSweepQuietMs;
  // The maximum is taken in int64_t because SendingMs returns that type; only the result is
  // narrowed to int.
  return int(std::max<int64_t>(listenMs, quietFrom));
}

SearchOutcome SearchStepOn(Session& session, const SearchStep& step, Link& link,
                           const Listening& listening, const ReplyObserver& observe) {
  if (step.sweepHosts.empty())
    return SearchForAdapters(link, session.ClientTag(), listening, observe);
  // Sends from the sweep's own sockets and reads through the session's link.
  SweepSender sender(*step.endpoint.bindAddress, session.Refusals());
  // The lambda holds `sender` by reference, so both are locals here and sweep does not outlive it.
  SweepLink sweep(link, step.sweepHosts,
                  [&sender](const AddressOctets& to, const uint8_t* bytes, int count) {
                    sender.Send(to, bytes, count);
                  });
  return SearchForAdapters(sweep, session.ClientTag(), listening, observe);
}

ExitStatus RunSearch(Session& session) {
  const CliOptions& options = session.Options();
  std::vector<SearchStep> steps;
  if (const ExitStatus status = PlanSearches(session, steps)) return status;
  // An adapter that several steps find keeps the first one's local address.
  FoundAdapters found;
  // Steps run in order, and an endpoint that will not open ends the run with its status before the
  // adapters are reported.
  for (const SearchStep& step : steps) {
    if (const ExitStatus status = session.Open(step.endpoint)) return status;
    if (step.sweepHosts.empty()) {
      session.Collect(found, session.Search());
      continue;
    }
    // The same listenMs goes to Listening::For inside the search and to Search itself, so the two
    // agree.
    const int listenMs = StepListenMs(step, options.listenMs.value_or(0));
    session.Collect(found, session.Search(
                               [&](Link& link, const ReplyObserver& observe) {
                                 return SearchStepOn(session, step, link, Listening::For(listenMs),
                                                     observe);
                               },
                               listenMs));
  }
  return session.ReportFound(found);
}
