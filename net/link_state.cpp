/*
 * Defines the process's one g_link and the helpers that empty its lists or reset it. ClearList
 * detaches the head, then frees the records one at a time, so destroying a long chain never
 * recurses.
 */
#include "net/link_state.h"

#include <cstring>

DeviceLinkState g_link;

namespace {

template <typename List>
void ClearList(List& list) {
  auto record = std::move(list.head);
  while (record) record = std::move(record->next);
  // The tail is reset because it would otherwise point at a freed record.
  list.tail = nullptr;
  list.count = 0;
}

}  // namespace

void ClearAdapterList(AdapterList& list) {
  ClearList(list);
}
void ClearShareList(ShareList& list) {
  ClearList(list);
}

void ResetDeviceLinkState() {
  ClearAdapterList(g_link.adapterList);
  ClearShareList(g_link.shareList);
  std::memset(g_link.localAddressText, 0, sizeof g_link.localAddressText);
  std::memset(g_link.clientTag, 0, sizeof g_link.clientTag);
  std::memset(g_link.workingAddress, 0, sizeof g_link.workingAddress);
  g_link.credentials = Credentials();
  g_link.pendingSettings = PendingSettings();
  g_link.loginMode = 0;
}
