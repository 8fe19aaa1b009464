/*
 * Turns the program's findings (adapters, shares, drives, address changes, errors, doctor results
 * and watch events) into OutputValue records, where the order of Add calls fixes both the JSON
 * field order and the text columns. Adapter records come from AdapterOutput; lists of them may
 * also carry JSON-only warning and conflict fields taken from AdapterClaims. A watch event is
 * built as a record first, and WatchEventText then reads that record back by key through FieldOf
 * and Prose, so the prose shows the same cut names and formatted fields as the JSON. Doctor output
 * nests interface, port, firewall, share and diagnosis records under one block record.
 */
#include "cli/output/records.h"

#include <algorithm>
#include <utility>

#include "cli/doctor/shares/share_checks.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/output/report.h"
#include "drives/mapped_drive_table.h"

namespace {

OutputValue IdentityValue(const AdapterIdentity& identity) {
  return TextValue(IdentityText(identity));
}

OutputValue AddressValue(const AddressOctets& address) {
  return TextValue(AddressString(address));
}

// The adapter's "conflict" field, or a null value when it has none.
OutputValue ConflictValue(const FoundAdapter& adapter, const SharedAddressLog& log) {
  // The identities seen at this adapter's ip and the ips its identity was seen at become the
  // conflict's "ids" and "ips" lists.
  const std::vector<AdapterIdentity> identities = log.IdentitiesAt(adapter.ip);
  const SpreadIdentity places = log.AddressesOf(adapter.identity);
  const bool changed =
      std::any_of(log.Changed().begin(), log.Changed().end(), [&](const ChangedReply& c) {
        return c.first.ip == adapter.ip && c.first.identity == adapter.identity;
      });
  // The null kind is what AdapterValues tests to leave the field out altogether; JsonOnly keeps a
  // conflict out of the text columns.
  if (log.Unambiguous(adapter) && !changed) return NullValue();
  OutputValue ids = ListValue(), ips = ListValue();
  for (const AdapterIdentity& identity : identities) ids.Add(IdentityValue(identity));
  for (const std::string& ip : places.ips) ips.Add(TextValue(ip));
  OutputValue conflict = RecordValue();
  conflict.Add("ids", std::move(ids))
      .Add("ips", std::move(ips))
      .AddFlag("settingsChanged", changed);
  return JsonOnly(std::move(conflict));
}

OutputValue AdapterValues(const FoundAdapters& adapters, const AdapterClaims& claims) {
  OutputValue list = ListValue();
  for (size_t i = 0; i < adapters.size(); ++i) {
    OutputValue record = AdapterOutput(adapters[i]);
    // Warnings run parallel to adapters by index; a shorter vector or an empty entry means no
    // warning for that adapter.
    if (i < claims.warnings.size() && claims.warnings[i])
      record.Add("warning", JsonOnly(TextValue(*claims.warnings[i])));
    if (claims.log)
      if (OutputValue conflict = ConflictValue(adapters[i], *claims.log);
          conflict.kind != OutputValue::Kind::kNull)
        record.Add("conflict", std::move(conflict));
    list.Add(std::move(record));
  }
  return list;
}

}  // namespace

// Field order here is the text column order: name, ip, netmask, gateway, dhcp, local, id. An empty
// local is left out of JSON but still shows as an empty column, and dhcp shows as "dhcp" or
// "static" in text.
OutputValue AdapterOutput(const FoundAdapter& adapter, size_t nameLimit) {
  OutputValue record = RecordValue();
  record.Add("name", NameValue(adapter.name, nameLimit))
      .AddText("ip", adapter.ip)
      .Add("netmask", AddressFieldValue(adapter.netmask))
      .Add("gateway", AddressFieldValue(adapter.gateway))
      .Add("dhcp", FlagValue(adapter.dhcpClient, "dhcp", "static"))
      .AddOptionalText("local", adapter.localAddress)
      .Add("id", IdentityValue(adapter.identity));
  return record;
}

OutputValue AdaptersOutput(const FoundAdapters& adapters, const AdapterClaims& claims) {
  OutputValue list = AdapterValues(adapters, claims);
  // Only the outer list is a block, so in JSON each adapter takes one line and its fields stay
  // inline.
  list.block = true;
  return list;
}

OutputValue CutAdaptersOutput(const FoundAdapters& adapters, const AdapterClaims& claims) {
  OutputValue record = RecordValue(true);
  record.Add("adapters", AdaptersOutput(adapters, claims))
      .AddFlag("complete", false)
      .AddText("message", ListFullText());
  return record;
}

OutputValue SharesOutput(const std::vector<std::string>& shares) {
  OutputValue list = ListValue();
  for (const std::string& name : shares) list.Add(TextValue(name));
  return list;
}

OutputValue DrivesOutput() {
  OutputValue list = ListValue();
  for (const MappedDriveEntry& entry : MappedDriveTable) {
    // Entries that IsMapped rejects are left out; the table's order is kept.
    if (!IsMapped(entry)) continue;
    OutputValue record = RecordValue();
    record.AddText("drive", entry.drive)
        .AddText("server", entry.server)
        .AddText("share", entry.share);
    list.Add(std::move(record));
  }
  return list;
}

OutputValue DriveOutcomeOutput(const std::string& message, const std::string& drive,
                               const std::string& remote) {
  OutputValue record = RecordValue();
  record.AddText("message", message).AddText("drive", drive).AddOptionalText("remote", remote);
  return record;
}

OutputValue AddressChangeOutput(const std::string& message, const std::string& ip,
                                const FoundAdapter* answered) {
  OutputValue record = RecordValue();
  record.AddText("message", message).AddText("ip", ip);
  if (answered) record.Add("answered", AdapterOutput(*answered));
  return record;
}

OutputValue WebPageOutput(const std::string& url) {
  OutputValue record = RecordValue();
  record.AddText("url", url);
  return record;
}

OutputValue ErrorOutput(const std::string& message, FailureKind kind, OutputValue more) {
  OutputValue record = RecordValue();
  record.AddText("error", message)
      .AddNumber("status", ExitStatusOf(kind))
      .AddText("kind", FailureKindName(kind));
  // The extra fields are moved in after error, status and kind, so more is consumed. For kEndpoint
  // the record has status 3 and kind "endpoint".
  for (OutputField& field : more.members) record.Add(field.key, std::move(field.value));
  return record;
}

OutputValue MapFailureOutput(uint32_t code, const std::string& reason, const std::string& hint) {
  OutputValue record = RecordValue();
  record.AddNumber("code", code).AddText("reason", reason).AddText("hint", hint);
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
    // kNotExamined falls to the shared return, which also names any value outside the enumerators;
    // PortWord and NameWord do the same.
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
    case NameAnswer::kNoAnswer: return "noAnswer";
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
      .AddText("name", NameWord(AnswerFor(finding)))
      .Add("resolvedTo", std::move(resolved))
      .AddText("port445", PortWord(finding.smbDirect))
      .AddText("port139", PortWord(finding.smbOverNetbios));
  return record;
}

OutputValue SettingRecord(const SmbSetting& setting) {
  OutputValue record = RecordValue();
  record.AddText("value", setting.value).AddText("source", setting.source);
  return record;
}

OutputValue SmbClientRecord(const std::optional<SmbClientFinding>& client) {
  // A client that was not read renders as JSON null.
  if (!client) return NullValue();
  OutputValue record = RecordValue();
  record.Add("smb1", SettingRecord(client->smb1Text))
      .Add("guestLogons", SettingRecord(client->guestText))
      .Add("signing", SettingRecord(client->signingText));
  return record;
}

OutputValue SearchRecord(const SearchFinding& search) {
  OutputValue record = RecordValue();
  record.AddText("target", search.target)
      .Add("found", AdapterValues(search.found, {}))
      .AddOptionalText("sendFailure", search.failure);
  return record;
}

OutputValue InterfaceRecord(const InterfaceFindings& checked, const DoctorFindings& findings) {
  // True only when a group route is known and its source is this interface's address.
  const bool routed = findings.groupRoute && *findings.groupRoute == checked.local.address;
  OutputValue record = RecordValue();
  record.AddText("name", checked.local.name)
      .Add("address", AddressValue(checked.local.address))
      .Add("netmask", AddressValue(checked.local.netmask))
      .AddFlag("groupRoute", routed);
  // With the port not bound, no search ran.
  if (findings.portFailure.empty())
    record.Add("group", SearchRecord(checked.byGroup))
        .Add("broadcast", SearchRecord(checked.byBroadcast));
  return record;
}

OutputValue PortRecord(const DoctorFindings& findings) {
  OutputValue record = RecordValue();
  // canBind is derived from an empty failure text; failure and alsoHeldBy are left out of JSON
  // when empty.
  record.AddFlag("canBind", findings.portFailure.empty())
      .AddOptionalText("failure", findings.portFailure)
      .AddOptionalText("alsoHeldBy", findings.portSharers);
  return record;
}

OutputValue SharedAddressRecord(const SharedAddress& shared) {
  OutputValue ids = ListValue();
  for (const AdapterIdentity& identity : shared.identities) ids.Add(IdentityValue(identity));
  OutputValue record = RecordValue();
  record.AddText("ip", shared.ip).Add("ids", std::move(ids));
  return record;
}

OutputValue SpreadIdentityRecord(const SpreadIdentity& spread) {
  OutputValue ips = ListValue();
  for (const std::string& ip : spread.ips) ips.Add(TextValue(ip));
  OutputValue record = RecordValue();
  record.Add("id", IdentityValue(spread.identity)).Add("ips", std::move(ips));
  // more is present only when true.
  if (spread.more) record.AddFlag("more", true);
  return record;
}

// One string a line, as the text shows them, so that no string is a page wide.
OutputValue DiagnosisLines(const DoctorFindings& findings) {
  OutputValue lines = ListValue(true);
  // Paragraphs are flattened into one list of lines, so the breaks between them are not kept.
  for (const Paragraph& paragraph : Diagnosis(findings))
    for (const std::string& line : paragraph) lines.Add(TextValue(line));
  return lines;
}

}  // namespace

OutputValue FirewallOutput(const FirewallFinding& finding) {
  OutputValue commands = ListValue();
  for (const FirewallCommand& allow : finding.allowCommands) commands.Add(TextValue(allow.command));
  OutputValue record = RecordValue();
  record.AddText("verdict", VerdictWord(finding.verdict))
      .AddText("said", finding.said)
      .Add("allowCommands", std::move(commands));
  return record;
}

OutputValue ShareCheckOutput(const ShareFindings& findings) {
  // Share checks that were not examined render as JSON null.
  if (!findings.examined) return NullValue();
  OutputValue adapters = ListValue();
  for (const AdapterShareFinding& finding : findings.adapters)
    adapters.Add(AdapterShareRecord(finding));
  OutputValue record = RecordValue();
  record.Add("adapters", std::move(adapters))
      .AddNumber("notChecked", int64_t(findings.notChecked))
      .Add("client", SmbClientRecord(findings.client));
  return record;
}

std::string SearchesText(int64_t count) {
  // 1 gives "1 search"; 0 and 3 give "0 searches" and "3 searches".
  return std::to_string(count) + (count == 1 ? " search" : " searches");
}

OutputValue DoctorOutput(const DoctorFindings& findings) {
  // Only interfaces is a block list; the others render inline.
  OutputValue interfaces = ListValue(true), foreign = ListValue(), shared = ListValue();
  for (const InterfaceFindings& checked : findings.interfaces)
    interfaces.Add(InterfaceRecord(checked, findings));
  for (const ForeignAdapter& outside : ForeignAdapters(findings))
    foreign.Add(AdapterOutput(outside.adapter));
  for (const SharedAddress& address : findings.sharedAddresses)
    shared.Add(SharedAddressRecord(address));
  OutputValue spread = ListValue();
  for (const SpreadIdentity& identity : findings.spreadIdentities)
    spread.Add(SpreadIdentityRecord(identity));
  OutputValue record = RecordValue(true);
  record.Add("interfaces", std::move(interfaces))
      .Add("port", PortRecord(findings))
      .AddNumber("receiveBuffer", findings.receiveBufferBytes)
      .Add("firewall", FirewallOutput(findings.firewall))
      .Add("outsideSubnet", std::move(foreign))
      .Add("sharedAddresses", std::move(shared))
      .Add("spreadIdentities", std::move(spread))
      .Add("shares", ShareCheckOutput(findings.shares))
      .AddFlag("answered", AnyAdapterAnswered(findings))
      .Add("diagnosis", DiagnosisLines(findings));
  return record;
}

std::string DoctorJson(const DoctorFindings& findings) {
  // The rendered JSON ends with a line end.
  return Rendered(DoctorOutput(findings), true);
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
  // An empty word for a value outside the enumerators.
  return "";
}

OutputValue TimedRecord(const std::string& time, const char* event) {
  OutputValue record = RecordValue();
  record.AddText("time", time).AddText("event", event);
  return record;
}

// {"ip": {"old": ..., "new": ...}, ...} of the fields that changed, in ChangedFields' order.
OutputValue ChangesRecord(const FoundAdapter& before, const FoundAdapter& after, size_t nameLimit) {
  // Both adapters are rendered in full so old and new values keep an adapter record's formatting
  // (name limit, address fields); the changed ones are then moved out.
  OutputValue was = AdapterOutput(before, nameLimit), is = AdapterOutput(after, nameLimit);
  OutputValue changes = RecordValue();
  for (const std::string& key : ChangedFields(before, after)) {
    OutputField* old = FieldNamed(was, key.c_str());
    OutputField* now = FieldNamed(is, key.c_str());
    // A changed key that AdapterOutput has no field for is skipped.
    if (!old || !now) continue;
    OutputValue change = RecordValue();
    change.Add("old", std::move(old->value)).Add("new", std::move(now->value));
    // The key is taken from the record, whose key is a program constant; key.c_str() belongs to a
    // string that ends with the loop iteration.
    changes.Add(now->key, std::move(change));
  }
  return changes;
}

}  // namespace

OutputValue WatchEventOutput(const WatchEvent& event, const std::string& time, size_t nameLimit) {
  OutputValue record = TimedRecord(time, EventWord(event.kind));
  // Silent and full events concern no adapter, so they carry no adapter field.
  const bool ofAnAdapter =
      event.kind != WatchEventKind::kSilent && event.kind != WatchEventKind::kFull;
  if (ofAnAdapter) record.Add("adapter", AdapterOutput(event.adapter, nameLimit));
  if (event.kind == WatchEventKind::kChanged)
    record.Add("changes", ChangesRecord(event.before, event.adapter, nameLimit));
  // Only gone events carry the missed count, and only full events carry the list-full message.
  if (event.kind == WatchEventKind::kGone) record.AddNumber("missed", event.missed);
  if (event.kind == WatchEventKind::kFull) record.AddText("message", ListFullText());
  return record;
}

OutputValue WatchMoreOutput(size_t count, const std::string& time) {
  OutputValue record = TimedRecord(time, "more");
  record.AddNumber("count", int64_t(count));
  return record;
}

OutputValue WatchEndOutput(int searches, const std::string& time) {
  OutputValue record = TimedRecord(time, "end");
  record.AddNumber("searches", searches);
  return record;
}

namespace {

// A field of a record in a line of prose.
std::string Shown(const OutputValue& record, const char* key) {
  // A missing field shows as "null", from FieldOf's null value.
  return Prose(FieldOf(record, key));
}

// "\"NAME\" at IP (ID)".
std::string Named(const OutputValue& adapter) {
  return Shown(adapter, "name") + " at " + Shown(adapter, "ip") + " (" + Shown(adapter, "id") + ")";
}

// The DHCP flag as a person says it: "dhcp static -> dhcp" would read as a stutter.
std::string FlagWords(const std::string& shown) {
  // Any shown value other than "dhcp" reads as "static address".
  return shown == "dhcp" ? "DHCP client" : "static address";
}

std::string ChangeText(const OutputField& change) {
  const std::string old = Shown(change.value, "old"), now = Shown(change.value, "new");
  if (std::string(change.key) == "dhcp") return FlagWords(old) + " -> " + FlagWords(now);
  return std::string(change.key) + " " + old + " -> " + now;
}

std::string ChangesText(const OutputValue& changes) {
  std::string text;
  for (const OutputField& change : changes.members)
    text += (text.empty() ? "" : ", ") + ChangeText(change);
  return text;
}

}  // namespace

std::string WatchEventText(const WatchEvent& event, const OutputValue& record) {
  // For silent and full events this is FieldOf's null value, which those cases never read.
  const OutputValue& a = FieldOf(record, "adapter");
  switch (event.kind) {
    case WatchEventKind::kAppeared:
      // Each event word is padded to ten characters so the adapters line up across lines.
      return "appeared  " + Named(a) + ": netmask " + Shown(a, "netmask") + ", gateway " +
             Shown(a, "gateway") + ", " + Shown(a, "dhcp");
    case WatchEventKind::kChanged:
      return "changed   " + Named(a) + ": " + ChangesText(FieldOf(record, "changes"));
    case WatchEventKind::kGone:
      return "gone      " + Named(a) + ": missed " + SearchesText(event.missed) + " in a row";
    case WatchEventKind::kSilent:
      return "silent    no adapter answered this search: none counts as missed until one does";
    case WatchEventKind::kFull: return "full      " + Shown(record, "message");
  }
  // An empty line for a value outside the enumerators.
  return {};
}
