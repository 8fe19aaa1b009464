#include "cli/command_line/seconds.h"

// Read in integers so that the range holds the value as written and half a millisecond rounds
// up ("1.0005" is 1001): no floating point, whose reader is a large part of the exe for this one
// use.
std::optional<int> MillisecondsWithin(const std::string& text, const SecondsRange& range) {
  const auto isDigit = [&](size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  constexpr int kPlaceMilliseconds[] = {100, 10, 1};
  long long milliseconds = 0;  // what the text says, cut to the millisecond
  bool anyDigit = false, pastMillisecond = false, halfOrMore = false;
  size_t i = 0;
  for (; isDigit(i); ++i) {
    anyDigit = true;
    if (milliseconds <= range.highMs) milliseconds = milliseconds * 10 + (text[i] - '0') * 1000;
  }
  if (i < text.size() && text[i] == '.') {
    for (size_t place = 0; isDigit(++i); ++place) {
      const int digit = text[i] - '0';
      anyDigit = true;
      if (place < 3) milliseconds += digit * kPlaceMilliseconds[place];
      if (place == 3) halfOrMore = digit >= 5;
      if (place >= 3) pastMillisecond = pastMillisecond || digit != 0;
    }
  }
  if (!anyDigit || i != text.size() || milliseconds < range.lowMs || milliseconds > range.highMs ||
      (milliseconds == range.highMs && pastMillisecond))
    return std::nullopt;
  return int(milliseconds) + (halfOrMore ? 1 : 0);
}

std::string SecondsText(int64_t milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  std::string fraction = std::to_string(1000 + milliseconds % 1000).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return fraction.empty() ? text : text + "." + fraction;
}
