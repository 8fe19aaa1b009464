#include "cli/found_adapters.h"

#include <algorithm>

#include "net/discovery.h"

FoundAdapters TakeFoundAdapters(const std::string& localAddress) {
  FoundAdapters found;
  ForEachRecord(g_link.adapterList, [&](const AdapterRecord& record) {
    found.push_back({record.name, record.ip, record.netmask, record.gateway, IsDhcpClient(record),
                     localAddress});
  });
  return found;
}

void MergeFoundAdapters(FoundAdapters& adapters, const FoundAdapters& more) {
  for (const FoundAdapter& adapter : more) {
    const bool known = std::any_of(adapters.begin(), adapters.end(),
                                   [&](const FoundAdapter& a) { return a.ip == adapter.ip; });
    if (!known) adapters.push_back(adapter);
  }
}
