#include "cli/doctor/doctor.h"

#include "cli/session/ipv4_networks.h"
#include "net/discovery.h"
#include "net/address_text.h"
#include "net/protocol.h"

namespace {

SearchFinding SearchFrom(const CliOptions& options, const CliPlatform& platform,
                         const LocalInterface& local, const std::optional<AddressOctets>& target,
                         SharedAddressLog& sharedAddresses) {
  SearchFinding finding;
  finding.target = target ? AddressString(*target) : kGroupAddressText;
  EndpointConfig config{local.address, target};
  config.receiveBufferBytes = kListeningReceiveBufferBytes;
  const EndpointFailure failure = platform.openEndpoint(config);
  if (failure.Failed()) {
    finding.failure = "the UDP endpoint could not be set up: " + failure.text;
    return finding;
  }
  const SharedAddressLink noting(sharedAddresses);
  finding.full = ListenForAdapters(options.listenMs.value_or(kListeningSearchMs));
  if (EndpointFailedSends() > 0) finding.failure = EndpointSendFailure();
  finding.found = TakeFoundAdapters(AddressString(local.address));
  return finding;
}

}  // namespace

DoctorFindings Examine(const CliOptions& options, const CliPlatform& platform) {
  DoctorFindings findings;
  AddressOctets group;
  ParseAddressText(kGroupAddressText, group.data());
  findings.groupRoute = platform.routeSource(group);

  // The window's own endpoint: its bind is the one that another program's socket would block.
  EndpointConfig config;
  config.receiveBufferBytes = kListeningReceiveBufferBytes;
  const EndpointFailure failure = platform.openEndpoint(config);
  if (failure.step == EndpointStep::kBindPort) findings.portFailure = failure.text;
  findings.receiveBufferBytes = EndpointReceiveBufferBytes();

  SharedAddressLog sharedAddresses;
  for (const LocalInterface& local : platform.interfaces()) {
    InterfaceFindings checked{local, {}, {}};
    if (findings.portFailure.empty()) {
      checked.byGroup = SearchFrom(options, platform, local, std::nullopt, sharedAddresses);
      checked.byBroadcast =
          SearchFrom(options, platform, local,
                     BroadcastAddress(NetworkOf(local.address, local.netmask)), sharedAddresses);
    }
    findings.interfaces.push_back(checked);
  }
  findings.firewall = ExamineFirewall();
  findings.sharedAddresses = sharedAddresses.Shared();
  return findings;
}

ExitStatus RunDoctor(Session& session) {
  const DoctorFindings findings = Examine(session.Options(), session.Platform());
  session.Out(session.Options().json ? DoctorJson(findings) : DoctorText(findings));
  return AnyAdapterAnswered(findings) ? kDone : kFailed;
}
