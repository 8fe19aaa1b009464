#include "cli/watch/watch_lines.h"

#include "cli/session/report.h"

namespace {

// The number with at least `width` digits, zeros in front.
std::string Padded(int64_t number, size_t width) {
  std::string digits = std::to_string(number);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

std::string Searches(int64_t count) {
  return std::to_string(count) + (count == 1 ? " search" : " searches");
}

// A field of an adapter as text output shows it.
std::string FieldText(const FoundAdapter& adapter, const std::string& field) {
  if (field == "ip") return adapter.ip;
  if (field == "netmask") return AddressFieldText(adapter.netmask);
  if (field == "gateway") return AddressFieldText(adapter.gateway);
  if (field == "name") return QuotedText(adapter.name, kLineNameBytes);
  return adapter.dhcpClient ? "dhcp" : "static";
}

// The same field as a JSON value.
std::string FieldJson(const FoundAdapter& adapter, const std::string& field) {
  if (field == "ip") return JsonString(adapter.ip.c_str());
  if (field == "netmask") return JsonString(adapter.netmask.c_str());
  if (field == "gateway") return JsonString(adapter.gateway.c_str());
  if (field == "name") return JsonString(adapter.name.c_str(), kLineNameBytes);
  return adapter.dhcpClient ? "true" : "false";
}

std::string Object(const FoundAdapter& adapter) {
  return AdapterObject(adapter, kLineNameBytes);
}

// "\"NAME\" at IP (ID)".
std::string Named(const FoundAdapter& adapter) {
  return QuotedText(adapter.name, kLineNameBytes) + " at " + adapter.ip + " (" + IdentityText(adapter.identity) +
         ")";
}

std::string TextLine(const WatchEvent& event) {
  const FoundAdapter& a = event.adapter;
  switch (event.kind) {
    case WatchEventKind::kAppeared:
      return "appeared  " + Named(a) + ": netmask " + FieldText(a, "netmask") + ", gateway " +
             FieldText(a, "gateway") + ", " + FieldText(a, "dhcp");
    case WatchEventKind::kChanged: {
      std::string changes;
      for (const std::string& field : ChangedFields(event.before, a))
        changes += (changes.empty() ? "" : ", ") + field + " " + FieldText(event.before, field) +
                   " -> " + FieldText(a, field);
      return "changed   " + Named(a) + ": " + changes;
    }
    case WatchEventKind::kGone:
      return "gone      " + Named(a) + ": missed " + Searches(event.missed) + " in a row";
    case WatchEventKind::kSilent:
      return "silent    no adapter answered this search: none counts as missed until one does";
    case WatchEventKind::kFull: return "full      " + ListFullText();
  }
  return {};
}

const char* EventName(WatchEventKind kind) {
  switch (kind) {
    case WatchEventKind::kAppeared: return "appeared";
    case WatchEventKind::kChanged: return "changed";
    case WatchEventKind::kGone: return "gone";
    case WatchEventKind::kSilent: return "silent";
    case WatchEventKind::kFull: return "full";
  }
  return "";
}

std::string JsonLine(const WatchEvent& event) {
  std::string json = std::string("\"event\": \"") + EventName(event.kind) + "\"";
  switch (event.kind) {
    case WatchEventKind::kAppeared: return json + ", \"adapter\": " + Object(event.adapter);
    case WatchEventKind::kChanged: {
      std::string changes;
      for (const std::string& field : ChangedFields(event.before, event.adapter))
        changes += (changes.empty() ? "\"" : ", \"") + field +
                   "\": {\"old\": " + FieldJson(event.before, field) +
                   ", \"new\": " + FieldJson(event.adapter, field) + "}";
      return json + ", \"adapter\": " + Object(event.adapter) + ", \"changes\": {" +
             changes + "}";
    }
    case WatchEventKind::kGone:
      return json + ", \"adapter\": " + Object(event.adapter) +
             ", \"missed\": " + std::to_string(event.missed);
    case WatchEventKind::kSilent: return json;
    case WatchEventKind::kFull:
      return json + ", \"message\": " + JsonString(ListFullText().c_str());
  }
  return json;
}

// An object's members after the time, as one line.
std::string JsonWithTime(const std::string& time, const std::string& members) {
  return "{\"time\": \"" + time + "\", " + members + "}\n";
}

std::string TextWithTime(const std::string& time, const std::string& text) {
  return time + "  " + text + "\n";
}

// The line in place of the events of a search past kEventLinesPerSearch.
std::string MoreLine(size_t left, const std::string& time, bool json) {
  const std::string count = std::to_string(left);
  return json ? JsonWithTime(time, "\"event\": \"more\", \"count\": " + count)
              : TextWithTime(time, "more      " + count + (left == 1 ? " change" : " changes") +
                                       " more in this search, not shown (at most " +
                                       std::to_string(kEventLinesPerSearch) + " a search)");
}

}  // namespace

std::string UtcTimeText(int64_t seconds) {
  // Days to a civil date in the proleptic Gregorian calendar, by eras of 400 years.
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const int64_t ofDay = seconds - days * 86400;
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // from March
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2) + "T" +
         Padded(ofDay / 3600, 2) + ":" + Padded(ofDay / 60 % 60, 2) + ":" + Padded(ofDay % 60, 2) +
         "Z";
}

std::string WatchLine(const WatchEvent& event, const std::string& time, bool json) {
  return json ? JsonWithTime(time, JsonLine(event)) : TextWithTime(time, TextLine(event));
}

std::string WatchLines(const std::vector<WatchEvent>& events, const std::string& time,
                       bool json) {
  std::string lines;
  size_t shown = 0, left = 0;
  for (const WatchEvent& event : events) {
    const bool ofAnAdapter =
        event.kind != WatchEventKind::kSilent && event.kind != WatchEventKind::kFull;
    if (ofAnAdapter && shown == kEventLinesPerSearch) {
      ++left;
      continue;
    }
    if (left > 0) lines += MoreLine(left, time, json);
    left = 0;
    shown += ofAnAdapter;
    lines += WatchLine(event, time, json);
  }
  if (left > 0) lines += MoreLine(left, time, json);
  return lines;
}

std::string WatchEndLine(int searches, const std::string& time, bool json) {
  return json ? JsonWithTime(time, "\"event\": \"end\", \"searches\": " + std::to_string(searches))
              : TextWithTime(time, "ended     after " + Searches(searches));
}
