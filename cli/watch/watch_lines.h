#pragma once
// The lines of dunmere-cli watch: text for a person, or one JSON object a line (JSON Lines).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/watch/watch_rounds.h"

// "2024-05-06T07:08:09Z" for seconds since 1970-01-01 00:00 UTC.
std::string UtcTimeText(int64_t seconds);

// A host that answers with thousands of ever new or ever changing adapters would otherwise
// write megabytes a search: the lines of adapters that one search gives are at most so many, and
// a name in a line at most so many bytes (cut names end with a mark, QuotedText, JsonString).
constexpr size_t kEventLinesPerSearch = 100;
constexpr size_t kLineNameBytes = 64;

// The line of one event, its time first, with its line end.
std::string WatchLine(const WatchEvent& event, const std::string& time, bool json);

// The lines of one search's events: those of adapters up to kEventLinesPerSearch, then one line
// ("more", with the count of the rest), then the search's own (silent, full).
std::string WatchLines(const std::vector<WatchEvent>& events, const std::string& time, bool json);

// The warnings of one search (shared_addresses.h) that the search before did not give, as
// lines for stderr: at most kEventLinesPerSearch of them, then one with the count of the rest. A
// state that lasts is told once: `told` becomes this search's warnings.
std::string NewWarningLines(const std::vector<std::string>& warnings, std::set<std::string>& told);

// The last line: watch ended after so many searches.
std::string WatchEndLine(int searches, const std::string& time, bool json);
