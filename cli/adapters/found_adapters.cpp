#include "cli/adapters/found_adapters.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "net/adapter_search.h"

namespace {

// The value of one hex digit of either case, or -1. (isxdigit and strtoul would add msvcrt
// imports to the Windows exe.)
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool MergeFoundAdapters(FoundAdapters& adapters, const FoundAdapters& more) {
  std::unordered_set<std::string> listed;
  for (const FoundAdapter& adapter : adapters) listed.insert(adapter.ip);
  bool full = false;
  for (const FoundAdapter& adapter : more) {
    if (listed.count(adapter.ip)) continue;
    if (adapters.size() >= kListenedAdaptersLimit) {
      full = true;
      continue;
    }
    listed.insert(adapter.ip);
    adapters.push_back(adapter);
  }
  return full;
}

std::string IdentityText(const AdapterIdentity& identity) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t byte : identity) {
    if (!text.empty()) text += ':';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::optional<AdapterIdentity> ParseIdentity(const std::string& text) {
  AdapterIdentity identity{};
  if (text.size() != identity.size() * 3 - 1) return std::nullopt;
  // Colons as search prints it, or dashes as Windows prints MAC addresses; one of them throughout.
  const char separator = text[2];
  if (separator != ':' && separator != '-') return std::nullopt;
  for (size_t i = 0; i < identity.size(); ++i) {
    const int high = HexDigitValue(text[i * 3]), low = HexDigitValue(text[i * 3 + 1]);
    if (high < 0 || low < 0 || (i + 1 < identity.size() && text[i * 3 + 2] != separator))
      return std::nullopt;
    identity[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return identity;
}
