#pragma once
// The lines of dunmere-cli watch: text for a person, or one JSON object a line (JSON Lines).

#include <cstdint>
#include <string>

#include "cli/watch/watch_rounds.h"

// "2024-05-06T07:08:09Z" for seconds since 1970-01-01 00:00 UTC.
std::string UtcTimeText(int64_t seconds);

// The line of one event, its time first, with its line end.
std::string WatchLine(const WatchEvent& event, const std::string& time, bool json);

// The last line: watch ended after so many searches.
std::string WatchEndLine(int searches, const std::string& time, bool json);
