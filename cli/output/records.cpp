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
  OutputValue list = ListValue();
  for (const FoundAdapter& adapter : adapters) list.Add(AdapterOutput(adapter));
  return list;
}

}  // namespace

OutputValue AdapterOutput(const FoundAdapter& adapter, size_t nameLimit) {
  OutputValue record = RecordValue();
  record.Add("name", NameValue(adapter.name, nameLimit))
      .Add("ip", TextValue(adapter.ip))
      .Add("netmask", AddressFieldValue(adapter.netmask))
      .Add("gateway", AddressFieldValue(adapter.gateway))
      .Add("dhcp", FlagValue(adapter.dhcpClient, "dhcp", "static"))
      .Add("local", Optional(TextValue(adapter.localAddress)))
      .Add("id", IdentityValue(adapter.identity));
  return record;
}

OutputValue AdaptersOutput(const FoundAdapters& adapters) {
  OutputValue list = AdapterValues(adapters);
  list.block = true;
  return list;
}

OutputValue SharesOutput(const std::vector<std::string>& shares) {
  OutputValue list = ListValue();
  for (const std::string& name : shares) list.Add(TextValue(name));
  return list;
}

OutputValue DrivesOutput(const std::vector<MappedDriveEntry>& entries) {
  OutputValue list = ListValue();
  for (const MappedDriveEntry& entry : entries) {
    OutputValue record = RecordValue();
    list.Add(record.Add("drive", TextValue(entry.drive))
                 .Add("server", TextValue(entry.server))
                 .Add("share", TextValue(entry.share)));
  }
  return list;
}

OutputValue DriveOutcomeOutput(const std::string& message, const std::string& drive,
                               const std::string& remote) {
  OutputValue record = RecordValue();
  record.Add("message", TextValue(message))
      .Add("drive", TextValue(drive))
      .Add("remote", Optional(TextValue(remote)));
  return record;
}

OutputValue AddressChangeOutput(const std::string& message, const std::string& ip,
                                const FoundAdapter* answered) {
  OutputValue record = RecordValue();
  record.Add("message", TextValue(message)).Add("ip", TextValue(ip));
  if (answered) record.Add("answered", AdapterOutput(*answered));
  return record;
}

OutputValue WebPageOutput(const std::string& url) {
  OutputValue record = RecordValue();
  record.Add("url", TextValue(url));
  return record;
}

OutputValue ErrorOutput(const std::string& message, int status, OutputValue more) {
  OutputValue record = RecordValue();
  record.Add("error", TextValue(message)).Add("status", NumberValue(status));
  for (OutputField& field : more.members) record.Add(field.key, std::move(field.value));
  return record;
}

OutputValue MapFailureOutput(uint32_t code, const std::string& reason, const std::string& hint) {
  OutputValue record = RecordValue();
  record.Add("code", NumberValue(code))
      .Add("reason", TextValue(reason))
      .Add("hint", TextValue(hint));
  return record;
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
  OutputValue resolved = ListValue();
  for (const AddressOctets& address : finding.resolved) resolved.Add(AddressValue(address));
  OutputValue record = RecordValue();
  record.Add("adapter", AdapterOutput(finding.adapter))
      .Add("name", WordValue(NameWord(AnswerFor(finding))))
      .Add("resolvedTo", std::move(resolved))
      .Add("port445", WordValue(PortWord(finding.smbDirect)))
      .Add("port139", WordValue(PortWord(finding.smbOverNetbios)));
  return record;
}

OutputValue SettingRecord(const SmbSetting& setting) {
  OutputValue record = RecordValue();
  record.Add("value", TextValue(setting.value)).Add("source", TextValue(setting.source));
  return record;
}

OutputValue SmbClientRecord(const std::optional<SmbClientFinding>& client) {
  if (!client) return NullValue();
  OutputValue record = RecordValue();
  record.Add("smb1", SettingRecord(client->smb1Text))
      .Add("guestLogons", SettingRecord(client->guestText))
      .Add("signing", SettingRecord(client->signingText));
  return record;
}

OutputValue SearchRecord(const SearchFinding& search) {
  OutputValue record = RecordValue();
  record.Add("target", TextValue(search.target))
      .Add("found", AdapterValues(search.found))
      .Add("sendFailure", Optional(TextValue(search.failure)));
  return record;
}

OutputValue InterfaceRecord(const InterfaceFindings& checked, const DoctorFindings& findings) {
  const bool routed = findings.groupRoute && *findings.groupRoute == checked.local.address;
  OutputValue record = RecordValue();
  record.Add("name", TextValue(checked.local.name))
      .Add("address", AddressValue(checked.local.address))
      .Add("netmask", AddressValue(checked.local.netmask))
      .Add("groupRoute", FlagValue(routed));
  // With the port not bound, no search ran.
  if (findings.portFailure.empty())
    record.Add("group", SearchRecord(checked.byGroup))
        .Add("broadcast", SearchRecord(checked.byBroadcast));
  return record;
}

OutputValue PortRecord(const DoctorFindings& findings) {
  OutputValue record = RecordValue();
  record.Add("canBind", FlagValue(findings.portFailure.empty()))
      .Add("failure", Optional(TextValue(findings.portFailure)))
      .Add("alsoHeldBy", Optional(TextValue(findings.portSharers)));
  return record;
}

OutputValue SharedAddressRecord(const SharedAddress& shared) {
  OutputValue ids = ListValue();
  for (const AdapterIdentity& identity : shared.identities) ids.Add(IdentityValue(identity));
  OutputValue record = RecordValue();
  record.Add("ip", TextValue(shared.ip)).Add("ids", std::move(ids));
  return record;
}

// One string a line, as the text shows them, so that no string is a page wide.
OutputValue DiagnosisLines(const DoctorFindings& findings) {
  OutputValue lines = ListValue(true);
  for (const Paragraph& paragraph : Diagnosis(findings))
    for (const std::string& line : paragraph) lines.Add(TextValue(line));
  return lines;
}

}  // namespace

OutputValue FirewallOutput(const FirewallFinding& finding) {
  OutputValue commands = ListValue();
  for (const FirewallCommand& allow : finding.allowCommands) commands.Add(TextValue(allow.command));
  OutputValue record = RecordValue();
  record.Add("verdict", WordValue(VerdictWord(finding.verdict)))
      .Add("said", TextValue(finding.said))
      .Add("allowCommands", std::move(commands));
  return record;
}

OutputValue ShareCheckOutput(const ShareFindings& findings) {
  if (!findings.examined) return NullValue();
  OutputValue adapters = ListValue();
  for (const AdapterShareFinding& finding : findings.adapters)
    adapters.Add(AdapterShareRecord(finding));
  OutputValue record = RecordValue();
  record.Add("adapters", std::move(adapters))
      .Add("notChecked", NumberValue(int64_t(findings.notChecked)))
      .Add("client", SmbClientRecord(findings.client));
  return record;
}

OutputValue DoctorOutput(const DoctorFindings& findings) {
  OutputValue interfaces = ListValue(true), foreign = ListValue(), shared = ListValue();
  for (const InterfaceFindings& checked : findings.interfaces)
    interfaces.Add(InterfaceRecord(checked, findings));
  for (const ForeignAdapter& outside : ForeignAdapters(findings))
    foreign.Add(AdapterOutput(outside.adapter));
  for (const SharedAddress& address : findings.sharedAddresses)
    shared.Add(SharedAddressRecord(address));
  OutputValue record = RecordValue(true);
  record.Add("interfaces", std::move(interfaces))
      .Add("port", PortRecord(findings))
      .Add("receiveBuffer", NumberValue(findings.receiveBufferBytes))
      .Add("firewall", FirewallOutput(findings.firewall))
      .Add("outsideSubnet", std::move(foreign))
      .Add("sharedAddresses", std::move(shared))
      .Add("shares", ShareCheckOutput(findings.shares))
      .Add("answered", FlagValue(AnyAdapterAnswered(findings)))
      .Add("diagnosis", DiagnosisLines(findings));
  return record;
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
  OutputValue record = RecordValue();
  record.Add("time", TextValue(time)).Add("event", WordValue(event));
  return record;
}

// {"ip": {"old": ..., "new": ...}, ...} of the fields that changed, in the order given.
OutputValue ChangesRecord(const OutputValue& before, const OutputValue& after,
                          const std::vector<std::string>& keys) {
  OutputValue changes = RecordValue();
  for (const std::string& key : keys) {
    const OutputField* field = FieldNamed(after, key);
    if (!field) continue;
    OutputValue change = RecordValue();
    change.Add("old", FieldOf(before, key)).Add("new", field->value);
    changes.Add(field->key, std::move(change));
  }
  return changes;
}

}  // namespace

OutputValue WatchEventOutput(const WatchEvent& event, const std::string& time, size_t nameLimit) {
  OutputValue record = TimedRecord(time, EventWord(event.kind));
  OutputValue adapter = AdapterOutput(event.adapter, nameLimit);
  switch (event.kind) {
    case WatchEventKind::kAppeared: record.Add("adapter", std::move(adapter)); break;
    case WatchEventKind::kChanged: {
      OutputValue changes = ChangesRecord(AdapterOutput(event.before, nameLimit), adapter,
                                          ChangedFields(event.before, event.adapter));
      record.Add("adapter", std::move(adapter)).Add("changes", std::move(changes));
      break;
    }
    case WatchEventKind::kGone:
      record.Add("adapter", std::move(adapter)).Add("missed", NumberValue(event.missed));
      break;
    case WatchEventKind::kSilent: break;
    case WatchEventKind::kFull: record.Add("message", TextValue(ListFullText())); break;
  }
  return record;
}

OutputValue WatchMoreOutput(size_t count, const std::string& time) {
  OutputValue record = TimedRecord(time, "more");
  record.Add("count", NumberValue(int64_t(count)));
  return record;
}

OutputValue WatchEndOutput(int searches, const std::string& time) {
  OutputValue record = TimedRecord(time, "end");
  record.Add("searches", NumberValue(searches));
  return record;
}
