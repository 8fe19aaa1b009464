/*
 * Gathers what doctor reports and prints it. Examine first opens an endpoint with the default
 * configuration, to see whether the adapter port can be bound. Only when binding succeeds does it
 * search from every interface twice, once by the group and once by the interface's directed
 * broadcast address. Each search opens its own endpoint on that interface. RunDoctor renders the
 * findings as text or JSON, and fails only when no search heard any adapter.
 */
#include "cli/doctor.h"

#include "cli/ipv4_networks.h"
#include "net/discovery.h"
#include "net/address_text.h"
#include "net/protocol.h"

namespace {

// Each search listens this long unless --timeout says otherwise: the window's time, with every
// reply read.
constexpr int kDoctorListenMs = 1200;

SearchFinding SearchFrom(const CliOptions& options, const CliPlatform& platform,
                         const LocalInterface& local, const std::optional<AddressOctets>& target) {
  SearchFinding finding;
  // With no target the search goes to the group, and its finding names the group's address.
  finding.target = target ? AddressString(*target) : kGroupAddressText;
  EndpointConfig config{local.address, target};
  config.receiveBufferBytes = kListeningReceiveBufferBytes;
  const EndpointFailure failure = platform.openEndpoint(config);
  // When the endpoint cannot be opened the finding holds only the failure, and no search is made.
  if (failure.Failed()) {
    finding.failure = "the UDP endpoint could not be set up: " + failure.text;
    return finding;
  }
  finding.full = ListenForAdapters(options.listenMs.value_or(kDoctorListenMs));
  // Failed sends are recorded, but whatever answered is still collected below.
  if (EndpointFailedSends() > 0) finding.failure = EndpointSendFailure();
  finding.found = TakeFoundAdapters(AddressString(local.address));
  return finding;
}

}  // namespace

DoctorFindings Examine(const CliOptions& options, const CliPlatform& platform) {
  DoctorFindings findings;
  AddressOctets group;
  // The group's text is parsed into octets, and the route lookup then names the source address the
  // system would use.
  ParseAddressText(kGroupAddressText, group.data());
  findings.groupRoute = platform.routeSource(group);

  // The window's own endpoint: its bind is the one that another program's socket would block.
  EndpointConfig config;
  config.receiveBufferBytes = kListeningReceiveBufferBytes;
  const EndpointFailure failure = platform.openEndpoint(config);
  // Only a failure to bind the port is recorded here; a failure at any other step leaves
  // portFailure empty.
  if (failure.step == EndpointStep::kBindPort) findings.portFailure = failure.text;
  findings.receiveBufferBytes = EndpointReceiveBufferBytes();

  for (const LocalInterface& local : platform.interfaces()) {
    InterfaceFindings checked{local, {}, {}};
    // After a bind failure every interface is still listed, with both of its searches left empty.
    if (findings.portFailure.empty()) {
      checked.byGroup = SearchFrom(options, platform, local, std::nullopt);
      checked.byBroadcast = SearchFrom(options, platform, local,
                                       BroadcastAddress(NetworkOf(local.address, local.netmask)));
    }
    findings.interfaces.push_back(checked);
  }
  findings.firewall = ExamineFirewall();
  return findings;
}

ExitStatus RunDoctor(Session& session) {
  const DoctorFindings findings = Examine(session.Options(), session.Platform());
  session.Out(session.Options().json ? DoctorJson(findings) : DoctorText(findings));
  // Any adapter heard by any search on any interface counts as an answer.
  return AnyAdapterAnswered(findings) ? kDone : kFailed;
}
