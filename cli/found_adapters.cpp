#include "cli/found_adapters.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>

#include "net/discovery.h"

FoundAdapters TakeFoundAdapters(const std::string& localAddress) {
  FoundAdapters found;
  ForEachRecord(g_link.adapterList, [&](const AdapterRecord& record) {
    FoundAdapter adapter{record.name,          record.ip, record.netmask, record.gateway,
                         IsDhcpClient(record), {},        localAddress};
    std::copy(record.deviceTag, record.deviceTag + adapter.identity.size(),
              adapter.identity.begin());
    found.push_back(adapter);
  });
  return found;
}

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

std::string IdentityText(const std::array<uint8_t, 6>& identity) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t byte : identity) {
    if (!text.empty()) text += ':';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::optional<std::array<uint8_t, 6>> ParseIdentity(const std::string& text) {
  std::array<uint8_t, 6> identity{};
  if (text.size() != identity.size() * 3 - 1) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (i % 3 == 2 ? c != ':' : !std::isxdigit(c)) return std::nullopt;
  }
  for (size_t i = 0; i < identity.size(); ++i)
    identity[i] = static_cast<uint8_t>(std::stoul(text.substr(i * 3, 2), nullptr, 16));
  return identity;
}
