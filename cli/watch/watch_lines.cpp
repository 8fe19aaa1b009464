/*
 * Formats watch output: UTC timestamps, one line per event as text or JSON Lines, per-search caps
 * on adapter lines and new warnings, and the closing line. WatchLines and NewWarningLines run once
 * per search. NewWarningLines replaces the caller's told set on each call, so a warning repeats
 * only after a search that lacked it.
 */
#include "cli/watch/watch_lines.h"

#include "cli/output/records.h"

namespace {

// The number with at least `width` digits, zeros in front.
std::string Padded(int64_t number, size_t width) {
  std::string digits = std::to_string(number);
  // Padded(7, 2) gives "07", and numbers that are already wide enough are left untouched.
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

std::string TextWithTime(const std::string& time, const std::string& text) {
  return time + "  " + text + "\n";
}

// The line in place of the events of a search past kEventLinesPerSearch.
std::string MoreLine(size_t left, const std::string& time, bool json) {
  return json ? Rendered(WatchMoreOutput(left, time), true)
              : TextWithTime(time, "more      " + std::to_string(left) +
                                       (left == 1 ? " change" : " changes") +
                                       " more in this search, not shown (at most " +
                                       std::to_string(kEventLinesPerSearch) + " a search)");
}

}  // namespace

std::string UtcTimeText(int64_t seconds) {
  // Days to a civil date in the proleptic Gregorian calendar, by eras of 400 years.
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  // Floor division keeps ofDay within 0 to 86399 for negative seconds. With seconds -1, days is -1
  // and ofDay is 86399, which gives 1969-12-31T23:59:59Z.
  const int64_t ofDay = seconds - days * 86400;
  // For seconds 0: z is 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, shiftedMonth
  // 10, day 1, month 1 and year 1970.
  const int64_t z = days + 719468;
  // This is floor division again, so days before the epoch fall into the earlier era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // from March
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  // Shifted months 0 to 9 are March to December, and 10 and 11 are January and February, which
  // belong to the next year.
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2) + "T" +
         Padded(ofDay / 3600, 2) + ":" + Padded(ofDay / 60 % 60, 2) + ":" + Padded(ofDay % 60, 2) +
         "Z";
}

std::string WatchLine(const WatchEvent& event, const std::string& time, bool json) {
  // Names longer than kLineNameBytes are cut in the record.
  const OutputValue record = WatchEventOutput(event, time, kLineNameBytes);
  return json ? Rendered(record, true) : TextWithTime(time, WatchEventText(event, record));
}

std::string WatchLines(const std::vector<WatchEvent>& events, const std::string& time, bool json) {
  std::string lines;
  size_t shown = 0, left = 0;
  for (const WatchEvent& event : events) {
    // Silent and full events never count toward the cap and are always written.
    const bool ofAnAdapter =
        event.kind != WatchEventKind::kSilent && event.kind != WatchEventKind::kFull;
    // Adapter events past the cap are only counted.
    if (ofAnAdapter && shown == kEventLinesPerSearch) {
      ++left;
      continue;
    }
    // A count line is written before the next non-adapter event. For 103 adapter events and then
    // kFull, the output is 100 lines, then "3 changes more", then the full line.
    if (left > 0) lines += MoreLine(left, time, json);
    left = 0;
    shown += ofAnAdapter;
    lines += WatchLine(event, time, json);
  }
  if (left > 0) lines += MoreLine(left, time, json);
  return lines;
}

std::string NewWarningLines(const std::vector<std::string>& warnings, std::set<std::string>& told) {
  // Every warning of this search is kept, whether shown, cut or already told, because it becomes
  // `told` below.
  std::set<std::string> now(warnings.begin(), warnings.end());
  std::string lines;
  size_t shown = 0, left = 0;
  for (const std::string& warning : warnings) {
    // A warning given by the previous search is skipped, so a lasting state is told only once.
    if (told.count(warning)) continue;
    if (shown++ < kEventLinesPerSearch)
      lines += "dunmere-cli: warning: " + warning + "\n";
    else
      ++left;
  }
  if (left > 0)
    lines +=
        "dunmere-cli: warning: and " + std::to_string(left) + " more warnings of this search\n";
  // `told` now holds only this search's warnings, so a warning that goes away and comes back is
  // told again.
  told.swap(now);
  return lines;
}

std::string WatchEndLine(int searches, const std::string& time, bool json) {
  return json ? Rendered(WatchEndOutput(searches, time), true)
              : TextWithTime(time, "ended     after " + SearchesText(searches));
}
