/*
 * Rebuilds g_link.adapterList from a search run over the window's link and tag, and holds the
 * list's record helpers. SearchAdapters empties the list, runs the search and appends one record
 * per found adapter. The DHCP state is stored as the text "1" or "0", and the tag comes from
 * DeviceTagOf. Lookups walk the owned chain from the head, or from just past a given record, so a
 * caller can step through records that share one address.
 */
#include "net/discovery.h"

#include <cstring>

#include "net/adapter_search.h"
#include "net/window_link.h"

void SearchAdapters() {
  ClearAdapterList(g_link.adapterList);
  const SearchOutcome outcome =
      SearchForAdapters(WindowLink(), WindowClientTag(), Listening::WindowPolls());
  for (const FoundAdapter& adapter : outcome.adapters) {
    AppendAdapter(adapter.name.c_str(), adapter.ip.c_str(), adapter.netmask.c_str(),
                  adapter.gateway.c_str(), adapter.dhcpClient ? "1" : "0",
                  DeviceTagOf(adapter).data());
  }
}

std::unique_ptr<AdapterRecord> NewAdapterRecord() {
  // A failed allocation gives null, and AppendAdapter then skips that adapter.
  return std::unique_ptr<AdapterRecord>(new (std::nothrow) AdapterRecord());
}

int AdapterListIsEmpty() {
  return g_link.adapterList.count == 0 ? 1 : 0;
}

void AppendAdapter(const char* name, const char* ip, const char* netmask, const char* gateway,
                   const char* dhcpFlag, const uint8_t deviceTag[kTagSize]) {
  std::unique_ptr<AdapterRecord> record = NewAdapterRecord();
  if (!record) return;
  CopyText(record->name, name);
  CopyText(record->ip, ip);
  CopyText(record->netmask, netmask);
  CopyText(record->gateway, gateway);
  CopyText(record->dhcpFlag, dhcpFlag);
  std::memcpy(record->deviceTag, deviceTag, kTagSize);

  LinkAtTail(g_link.adapterList, std::move(record));
}

AdapterRecord* FindAdapterByAddress(const char* ip, const AdapterRecord* after) {
  // Passing the previous match as `after` finds the next record with the same ip. A null `after`
  // starts from the head.
  AdapterRecord* record = after ? after->next.get() : g_link.adapterList.head.get();
  for (; record; record = record->next.get()) {
    if (std::strcmp(record->ip, ip) == 0) return record;
  }
  return nullptr;
}

bool IsDhcpClient(const AdapterRecord& adapter) {
  return adapter.dhcpFlag[0] == '1';
}
