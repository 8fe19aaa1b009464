#pragma once
// Seconds as a person writes them on the command line and reads them in a message.

#include <cstdint>
#include <optional>
#include <string>

// Seconds with an optional fraction, within bounds that a person means.
struct SecondsRange {
  int lowMs, highMs;
  const char* text;  // "from 0.2 to 600", for the refusal
};
constexpr SecondsRange kTimeoutSeconds{200, 600000, "from 0.2 to 600"};
constexpr SecondsRange kWaitSeconds{1000, 600000, "from 1 to 600"};
constexpr SecondsRange kIntervalSeconds{1000, 86400000, "from 1 to 86400"};

// The milliseconds of decimal seconds ("5", "2.5", ".25", "600.") rounded to the millisecond,
// half up; nothing for any other text or outside the range as written.
std::optional<int> MillisecondsWithin(const std::string& text, const SecondsRange& range);

// Milliseconds as the seconds a person reads: "1.2" for 1200, "600" for 600000.
std::string SecondsText(int64_t milliseconds);
