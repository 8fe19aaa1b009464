#include "cli/output/records.h"

#include "cli/doctor/shares/share_checks.h"
#include "cli/session/ipv4_networks.h"
#include "cli/session/report.h"

namespace {

OutputValue IdentityValue(const AdapterIdentity& identity) {
  return TextValue(IdentityText(identity));
}

OutputValue WordValue(const char* word) {
  return TextValue(word);
}

OutputValue AddressValue(const AddressOctets& address) {
  return TextValue(AddressString(address));
}

OutputValue AdapterValues(const FoundAdapters& adapters) {
  std::vector<OutputValue> items;
  for (const FoundAdapter& adapter : adapters) items.push_back(AdapterOutput(adapter));
  return ListValue(std::move(items));
}

}  // namespace

OutputValue AdapterOutput(const FoundAdapter& adapter, size_t nameLimit) {
  return RecordValue({{"name", NameValue(adapter.name, nameLimit)},
                      {"ip", TextValue(adapter.ip)},
                      {"netmask", AddressFieldValue(adapter.netmask)},
                      {"gateway", AddressFieldValue(adapter.gateway)},
                      {"dhcp", FlagValue(adapter.dhcpClient, "dhcp", "static")},
                      {"local", Optional(TextValue(adapter.localAddress))},
                      {"id", IdentityValue(adapter.identity)}});
}

OutputValue AdaptersOutput(const FoundAdapters& adapters) {
  OutputValue list = AdapterValues(adapters);
  list.block = true;
  return list;
}

OutputValue SharesOutput(const std::vector<std::string>& shares) {
  std::vector<OutputValue> items;
  for (const std::string& name : shares) items.push_back(TextValue(name));
  return ListValue(std::move(items));
}

OutputValue DrivesOutput(const std::vector<MappedDriveEntry>& entries) {
  std::vector<OutputValue> items;
  for (const MappedDriveEntry& entry : entries)
    items.push_back(RecordValue({{"drive", TextValue(entry.drive)},
                                 {"server", TextValue(entry.server)},
                                 {"share", TextValue(entry.share)}}));
  return ListValue(std::move(items));
}

OutputValue DriveOutcomeOutput(const std::string& message, const std::string& drive,
                               const std::string& remote) {
  return RecordValue({{"message", TextValue(message)},
                      {"drive", TextValue(drive)},
                      {"remote", Optional(TextValue(remote))}});
}

OutputValue AddressChangeOutput(const std::string& message, const std::string& ip,
                                const FoundAdapter* answered) {
  OutputValue record = RecordValue({{"message", TextValue(message)}, {"ip", TextValue(ip)}});
  if (answered) record.fields.push_back({"answered", AdapterOutput(*answered)});
  return record;
}

OutputValue WebPageOutput(const std::string& url) {
  return RecordValue({{"url", TextValue(url)}});
}

OutputValue ErrorOutput(const std::string& message, int status, std::vector<OutputField> more) {
  more.insert(more.begin(), {{"error", TextValue(message)}, {"status", NumberValue(status)}});
  return RecordValue(std::move(more));
}

std::vector<OutputField> MapFailureFields(uint32_t code, const std::string& reason,
                                          const std::string& hint) {
  return {{"code", NumberValue(code)}, {"reason", TextValue(reason)}, {"hint", TextValue(hint)}};
}

// doctor's findings.
namespace {

const char* VerdictWord(FirewallVerdict verdict) {
  switch (verdict) {
    case FirewallVerdict::kOff: return "off";
    case FirewallVerdict::kAllows: return "allows";
    case FirewallVerdict::kDrops: return "drops";
    case FirewallVerdict::kCannotTell: return "cannotTell";
    case FirewallVerdict::kNotExamined: break;
  }
  return "notExamined";
}

const char* PortWord(PortAnswer answer) {
  switch (answer) {
    case PortAnswer::kAccepts: return "accepts";
    case PortAnswer::kRefuses: return "refuses";
    case PortAnswer::kSilent: return "silent";
    case PortAnswer::kNotTried: break;
  }
  return "notTried";
}

const char* NameWord(NameAnswer answer) {
  switch (answer) {
    case NameAnswer::kNotAComputerName: return "notAComputerName";
    case NameAnswer::kUnresolved: return "unresolved";
    case NameAnswer::kAdapter: return "adapter";
    case NameAnswer::kElsewhere: break;
  }
  return "elsewhere";
}

OutputValue AdapterShareRecord(const AdapterShareFinding& finding) {
  std::vector<OutputValue> resolved;
  for (const AddressOctets& address : finding.resolved) resolved.push_back(AddressValue(address));
  return RecordValue({{"adapter", AdapterOutput(finding.adapter)},
                      {"name", WordValue(NameWord(AnswerFor(finding)))},
                      {"resolvedTo", ListValue(std::move(resolved))},
                      {"port445", WordValue(PortWord(finding.smbDirect))},
                      {"port139", WordValue(PortWord(finding.smbOverNetbios))}});
}

OutputValue SettingRecord(const SmbSetting& setting) {
  return RecordValue({{"value", TextValue(setting.value)}, {"source", TextValue(setting.source)}});
}

OutputValue SmbClientRecord(const std::optional<SmbClientFinding>& client) {
  if (!client) return NullValue();
  return RecordValue({{"smb1", SettingRecord(client->smb1Text)},
                      {"guestLogons", SettingRecord(client->guestText)},
                      {"signing", SettingRecord(client->signingText)}});
}

OutputValue SearchRecord(const SearchFinding& search) {
  return RecordValue({{"target", TextValue(search.target)},
                      {"found", AdapterValues(search.found)},
                      {"sendFailure", Optional(TextValue(search.failure))}});
}

OutputValue InterfaceRecord(const InterfaceFindings& checked, const DoctorFindings& findings) {
  const bool routed = findings.groupRoute && *findings.groupRoute == checked.local.address;
  OutputValue record = RecordValue({{"name", TextValue(checked.local.name)},
                                    {"address", AddressValue(checked.local.address)},
                                    {"netmask", AddressValue(checked.local.netmask)},
                                    {"groupRoute", FlagValue(routed)}});
  // With the port not bound, no search ran.
  if (findings.portFailure.empty()) {
    record.fields.push_back({"group", SearchRecord(checked.byGroup)});
    record.fields.push_back({"broadcast", SearchRecord(checked.byBroadcast)});
  }
  return record;
}

OutputValue PortRecord(const DoctorFindings& findings) {
  return RecordValue({{"canBind", FlagValue(findings.portFailure.empty())},
                      {"failure", Optional(TextValue(findings.portFailure))},
                      {"alsoHeldBy", Optional(TextValue(findings.portSharers))}});
}

OutputValue SharedAddressRecord(const SharedAddress& shared) {
  std::vector<OutputValue> ids;
  for (const AdapterIdentity& identity : shared.identities) ids.push_back(IdentityValue(identity));
  return RecordValue({{"ip", TextValue(shared.ip)}, {"ids", ListValue(std::move(ids))}});
}

// One string a line, as the text shows them, so that no string is a page wide.
OutputValue DiagnosisLines(const DoctorFindings& findings) {
  std::vector<OutputValue> lines;
  for (const Paragraph& paragraph : Diagnosis(findings))
    for (const std::string& line : paragraph) lines.push_back(TextValue(line));
  return ListValue(std::move(lines), true);
}

}  // namespace

OutputValue FirewallOutput(const FirewallFinding& finding) {
  std::vector<OutputValue> commands;
  for (const FirewallCommand& allow : finding.allowCommands)
    commands.push_back(TextValue(allow.command));
  return RecordValue({{"verdict", WordValue(VerdictWord(finding.verdict))},
                      {"said", TextValue(finding.said)},
                      {"allowCommands", ListValue(std::move(commands))}});
}

OutputValue ShareCheckOutput(const ShareFindings& findings) {
  if (!findings.examined) return NullValue();
  std::vector<OutputValue> adapters;
  for (const AdapterShareFinding& finding : findings.adapters)
    adapters.push_back(AdapterShareRecord(finding));
  return RecordValue({{"adapters", ListValue(std::move(adapters))},
                      {"notChecked", NumberValue(int64_t(findings.notChecked))},
                      {"client", SmbClientRecord(findings.client)}});
}

OutputValue DoctorOutput(const DoctorFindings& findings) {
  std::vector<OutputValue> interfaces, foreign, shared;
  for (const InterfaceFindings& checked : findings.interfaces)
    interfaces.push_back(InterfaceRecord(checked, findings));
  for (const ForeignAdapter& outside : ForeignAdapters(findings))
    foreign.push_back(AdapterOutput(outside.adapter));
  for (const SharedAddress& address : findings.sharedAddresses)
    shared.push_back(SharedAddressRecord(address));
  return RecordValue({{"interfaces", ListValue(std::move(interfaces), true)},
                      {"port", PortRecord(findings)},
                      {"receiveBuffer", NumberValue(findings.receiveBufferBytes)},
                      {"firewall", FirewallOutput(findings.firewall)},
                      {"outsideSubnet", ListValue(std::move(foreign))},
                      {"sharedAddresses", ListValue(std::move(shared))},
                      {"shares", ShareCheckOutput(findings.shares)},
                      {"answered", FlagValue(AnyAdapterAnswered(findings))},
                      {"diagnosis", DiagnosisLines(findings)}},
                     true);
}

// watch's lines.
namespace {

const char* EventWord(WatchEventKind kind) {
  switch (kind) {
    case WatchEventKind::kAppeared: return "appeared";
    case WatchEventKind::kChanged: return "changed";
    case WatchEventKind::kGone: return "gone";
    case WatchEventKind::kSilent: return "silent";
    case WatchEventKind::kFull: return "full";
  }
  return "";
}

OutputValue TimedRecord(const std::string& time, const char* event) {
  return RecordValue({{"time", TextValue(time)}, {"event", WordValue(event)}});
}

// {"ip": {"old": ..., "new": ...}, ...} of the fields that changed.
OutputValue ChangesRecord(const OutputValue& before, const OutputValue& after,
                          const std::vector<std::string>& fields) {
  OutputValue changes = RecordValue({});
  for (const std::string& key : fields)
    changes.fields.push_back(
        {key, RecordValue({{"old", FieldOf(before, key)}, {"new", FieldOf(after, key)}})});
  return changes;
}

}  // namespace

OutputValue WatchEventOutput(const WatchEvent& event, const std::string& time, size_t nameLimit) {
  OutputValue record = TimedRecord(time, EventWord(event.kind));
  std::vector<OutputField>& fields = record.fields;
  const OutputValue adapter = AdapterOutput(event.adapter, nameLimit);
  switch (event.kind) {
    case WatchEventKind::kAppeared: fields.push_back({"adapter", adapter}); break;
    case WatchEventKind::kChanged:
      fields.push_back({"adapter", adapter});
      fields.push_back({"changes", ChangesRecord(AdapterOutput(event.before, nameLimit), adapter,
                                                 ChangedFields(event.before, event.adapter))});
      break;
    case WatchEventKind::kGone:
      fields.push_back({"adapter", adapter});
      fields.push_back({"missed", NumberValue(event.missed)});
      break;
    case WatchEventKind::kSilent: break;
    case WatchEventKind::kFull: fields.push_back({"message", TextValue(ListFullText())}); break;
  }
  return record;
}

OutputValue WatchMoreOutput(size_t count, const std::string& time) {
  OutputValue record = TimedRecord(time, "more");
  record.fields.push_back({"count", NumberValue(int64_t(count))});
  return record;
}

OutputValue WatchEndOutput(int searches, const std::string& time) {
  OutputValue record = TimedRecord(time, "end");
  record.fields.push_back({"searches", NumberValue(searches)});
  return record;
}
