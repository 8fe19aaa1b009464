#include "cli/found_adapters.h"

#include <string>
#include <unordered_set>

#include "net/discovery.h"

FoundAdapters TakeFoundAdapters(const std::string& localAddress) {
  FoundAdapters found;
  ForEachRecord(g_link.adapterList, [&](const AdapterRecord& record) {
    found.push_back({record.name, record.ip, record.netmask, record.gateway, IsDhcpClient(record),
                     localAddress});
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
