#pragma once
// The tests' one way to put g_link's fields in place: each Use... function writes what the
// window or NetworkStartup would have written before an exchange. Beyond these, tests change the
// state only through the operations under test (ResetDeviceLinkState, the searches, the
// commands). No test framework here, so that the fuzz targets use it too.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/link_state.h"

// g_link.clientTag as NetworkStartup leaves it.
inline void UseClientTag(const uint8_t tag[kTagSize]) {
  std::memcpy(g_link.clientTag, tag, kTagSize);
}
// The host's address in g_link.clientTag (its bytes 6 to 9), as NetworkStartup puts it there.
inline void UseHostAddressInClientTag(const uint8_t host[4]) {
  std::memcpy(g_link.clientTag + 6, host, 4);
}
// g_link.workingAddress as a click on the adapter's row leaves it.
inline void UseWorkingAddress(const char* ip) {
  CopyText(g_link.workingAddress, ip);
}
// g_link.credentials as Apply or the login prompt leaves them.
inline void UseCredentials(const char* userName, const char* password) {
  CopyText(g_link.credentials.userName, userName);
  CopyText(g_link.credentials.password, password);
}
// g_link.pendingSettings as Apply leaves them once its checks pass.
inline void UsePendingSettings(const char* ip, const char* netmask, const char* gateway) {
  CopyText(g_link.pendingSettings.newIp, ip);
  CopyText(g_link.pendingSettings.newNetmask, netmask);
  CopyText(g_link.pendingSettings.newGateway, gateway);
}
// g_link.loginMode as Apply (kAdministratorLogin) or Connect (kShareLogin) leaves it.
inline void UseLoginMode(int loginMode) {
  g_link.loginMode = loginMode;
}

// The names of a list's records, head first.
template <typename List>
std::vector<std::string> NamesIn(const List& list) {
  std::vector<std::string> names;
  ForEachRecord(list, [&names](const auto& record) { names.push_back(record.name); });
  return names;
}
