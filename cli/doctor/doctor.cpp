#include "cli/doctor/doctor.h"

#include "cli/output/records.h"
#include "cli/ipv4/ipv4_networks.h"
#include "net/adapter_search.h"
#include "net/address_text.h"
#include "net/protocol.h"

namespace {

SearchFinding SearchFrom(Session& session, const LocalInterface& local,
                         const std::optional<AddressOctets>& target) {
  SearchFinding finding;
  finding.target = target ? AddressString(*target) : kGroupAddressText;
  const EndpointFailure failure = session.OpenQuietly({local.address, target});
  // Requests to a broadcast address are answered to this host's address, group or not.
  const bool heardWithoutGroup = target && failure.step == EndpointStep::kJoinGroup;
  if (failure.Failed() && !heardWithoutGroup) {
    finding.failure = "the UDP endpoint could not be set up: " + failure.text;
    return finding;
  }
  const Listening listening = SearchListening(session.Options());
  const SearchOutcome outcome = session.SearchQuietly(
      [&](Link& link, const ReplyObserver& observe) {
        return SearchForAdapters(link, session.ClientTag(), listening, observe);
      },
      0);
  finding.full = outcome.full;
  if (session.Refusals().count > 0) finding.failure = session.Refusals().first;
  finding.found = outcome.adapters;
  return finding;
}

}  // namespace

DoctorFindings Examine(Session& session) {
  const CliPlatform& platform = session.Platform();
  DoctorFindings findings;
  AddressOctets group;
  ParseAddressText(kGroupAddressText, group.data());
  findings.groupRoute = platform.host.routeSource(group);

  // The window's own endpoint: its bind is the one that another program's socket would block.
  const EndpointFailure failure = session.OpenQuietly({});
  if (failure.step == EndpointStep::kBindPort) {
    findings.portFailure = failure.text;
    findings.portSharers = session.PortHolders();
  } else if (platform.endpoint.portHolders) {
    findings.portSharers = platform.endpoint.portHolders();
  }
  findings.receiveBufferBytes = session.ReceiveBufferBytes();

  for (const LocalInterface& local : platform.host.interfaces()) {
    InterfaceFindings checked{local, {}, {}};
    if (findings.portFailure.empty()) {
      checked.byGroup = SearchFrom(session, local, std::nullopt);
      checked.byBroadcast =
          SearchFrom(session, local, BroadcastAddress(NetworkOf(local.address, local.netmask)));
    }
    findings.interfaces.push_back(checked);
  }
  const SharedAddressLog& log = session.SharedAddresses();
  findings.sharedAddresses = log.Shared();
  findings.spreadIdentities = log.Spread();
  // The shares are checked, and advice given, only for adapters that are what they claim as far
  // as the searches tell: the checks connect to the address and look up the name that a reply
  // gives, and a host posing as an adapter would choose both.
  FoundAdapters unambiguous;
  for (const InterfaceFindings& checked : findings.interfaces)
    for (const SearchFinding* search : {&checked.byGroup, &checked.byBroadcast})
      for (const FoundAdapter& adapter : search->found) {
        if (log.Unambiguous(adapter))
          MergeFoundAdapters(unambiguous, {adapter});
        else
          findings.ambiguousIps.insert(adapter.ip);
      }
  if (platform.shareReach) findings.shares = ExamineShares(unambiguous, *platform.shareReach);
  findings.firewall = ExamineFirewall();
  return findings;
}

ExitStatus RunDoctor(Session& session) {
  const DoctorFindings findings = Examine(session);
  session.Out(session.Options().json ? DoctorJson(findings) : DoctorText(findings));
  return AnyAdapterAnswered(findings) ? kDone : kFailed;
}
