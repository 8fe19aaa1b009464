#pragma once
// Every record that dunmere-cli prints, as named fields (output_value.h renders them), and the
// prose that reads them by name: the one place where the fields of its JSON are named.

#include <optional>
#include <string>
#include <vector>

#include "cli/doctor/diagnosis.h"
#include "cli/output/failure_kind.h"
#include "cli/output/output_value.h"
#include "cli/adapters/found_adapters.h"
#include "cli/adapters/shared_addresses.h"
#include "cli/watch/watch_rounds.h"

// name, ip, netmask, gateway, dhcp ("dhcp" or "static" in text), local (left out of JSON when
// not told, an empty column in text) and id; a name longer than nameLimit bytes is cut.
OutputValue AdapterOutput(const FoundAdapter& adapter, size_t nameLimit = std::string::npos);
// What a search's JSON adds to the adapters it lists: a "warning" for each adapter that has one
// (one per adapter, or none), and with the log of the searches, for each adapter that a search
// cannot tell apart from another host's claim, its "conflict": {"ids": [the identities that
// answered at its address], "ips": [the addresses at which its identity answered],
// "settingsChanged": its identity there answered with other settings}.
struct AdapterClaims {
  std::vector<std::optional<std::string>> warnings;
  const SharedAddressLog* log = nullptr;
};
// A line per adapter, or a JSON array with an object a line, with the claims' fields; the text
// columns stay seven, and the warnings go to stderr.
OutputValue AdaptersOutput(const FoundAdapters& adapters, const AdapterClaims& claims = {});
// The JSON of a search that heard more adapters than a list keeps: {"adapters": [...],
// "complete": false, "message": TEXT}, so that a script never takes the list for all of them.
OutputValue CutAdaptersOutput(const FoundAdapters& adapters, const AdapterClaims& claims = {});
// A line per share name, or a JSON array of names.
OutputValue SharesOutput(const std::vector<std::string>& shares);
// {"drive": "E:", "server": "...", "share": "..."} for each letter that MappedDriveTable holds
// mapped.
OutputValue DrivesOutput();

// What a command did: its message, and where.
OutputValue DriveOutcomeOutput(const std::string& message, const std::string& drive,
                               const std::string& remote);
OutputValue AddressChangeOutput(const std::string& message, const std::string& ip,
                                const FoundAdapter* answered);
OutputValue WebPageOutput(const std::string& url);

// {"error": TEXT, "status": N, "kind": KIND} (failure_kind.h) and the fields of `more` after
// them.
OutputValue ErrorOutput(const std::string& message, FailureKind kind,
                        OutputValue more = RecordValue());
// A drive call's failure: the system's code, the reason and the hint.
OutputValue MapFailureOutput(uint32_t code, const std::string& reason, const std::string& hint);

OutputValue FirewallOutput(const FirewallFinding& finding);
// null where the shares were not examined.
OutputValue ShareCheckOutput(const ShareFindings& findings);
// The whole report, its members a line each; the diagnosis a string a line, as text shows it.
OutputValue DoctorOutput(const DoctorFindings& findings);
std::string DoctorJson(const DoctorFindings& findings);

// "1 search", "2 searches".
std::string SearchesText(int64_t count);
// An event of watch after its time; "more" with the count of events not shown; "end" with the
// count of searches.
OutputValue WatchEventOutput(const WatchEvent& event, const std::string& time, size_t nameLimit);
// The event as text reads it from its record: what happened, then the adapter and the fields
// that changed, in prose.
std::string WatchEventText(const WatchEvent& event, const OutputValue& record);
OutputValue WatchMoreOutput(size_t count, const std::string& time);
OutputValue WatchEndOutput(int searches, const std::string& time);
