/*
 * Copies the adapters of the last search into plain FoundAdapter values, merges the lists of
 * several searches by address, and converts six-byte identities to and from colon-separated
 * lowercase hex. IdentityText and ParseIdentity are inverses for well-formed text.
 */
#include "cli/found_adapters.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "net/discovery.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";

// Accepts 0-9 and a-f in either case by lowering A-F first; anything else gives -1, which
// ParseIdentity treats as failure.
int HexValue(char digit) {
  const char lower = digit >= 'A' && digit <= 'F' ? char(digit - 'A' + 'a') : digit;
  const char* found = std::find(kHexDigits, kHexDigits + 16, lower);
  return found == kHexDigits + 16 ? -1 : int(found - kHexDigits);
}

}  // namespace

// Two digits per byte, high nibble first, joined by colons: bytes 0x0A and 0xFF give "0a:ff".
std::string IdentityText(const std::array<uint8_t, 6>& identity) {
  std::string text;
  for (const uint8_t byte : identity) {
    if (!text.empty()) text += ':';
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xF];
  }
  return text;
}

// Needs exactly 17 characters, six digit pairs with a colon after each but the last; uppercase
// digits parse, while a trailing colon or another separator fails.
std::optional<std::array<uint8_t, 6>> ParseIdentity(const std::string& text) {
  std::array<uint8_t, 6> identity{};
  if (text.size() != 3 * identity.size() - 1) return std::nullopt;
  for (size_t i = 0; i < identity.size(); ++i) {
    const int high = HexValue(text[3 * i]), low = HexValue(text[3 * i + 1]);
    if (high < 0 || low < 0 || (i + 1 < identity.size() && text[3 * i + 2] != ':'))
      return std::nullopt;
    identity[i] = uint8_t(high << 4 | low);
  }
  return identity;
}

FoundAdapters TakeFoundAdapters(const std::string& localAddress) {
  FoundAdapters found;
  ForEachRecord(g_link.adapterList, [&](const AdapterRecord& record) {
    FoundAdapter adapter{record.name,          record.ip, record.netmask, record.gateway,
                         IsDhcpClient(record), {},        localAddress};
    // Takes the first six bytes of deviceTag as the identity.
    std::copy(record.deviceTag, record.deviceTag + adapter.identity.size(),
              adapter.identity.begin());
    found.push_back(adapter);
  });
  return found;
}

// Matching is by ip string, and each added address joins the set, so repeats inside `more` are
// skipped too. Returns true only when a new address was dropped because the list was full; skipped
// duplicates never count.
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
