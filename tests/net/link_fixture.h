#pragma once
// The tests' one way into the device link's state: LinkTest starts each test with a fresh g_link
// carrying a known g_link.clientTag and a scripted link installed, and the Use... functions put in
// place what the window, dunmere-cli or NetworkStartup would have written before an exchange.
// Beyond these, tests change the state only through the operations under test.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/host_address.h"
#include "net/link_state.h"
#include "tests/net/replies.h"
#include "tests/net/scripted_link.h"

// The names of a list's records, head first.
template <typename List>
std::vector<std::string> NamesIn(const List& list) {
  std::vector<std::string> names;
  ForEachRecord(list, [&names](const auto& record) { names.push_back(record.name); });
  return names;
}

// g_link.clientTag as NetworkStartup would leave it.
inline void UseClientTag(const uint8_t tag[kTagSize]) {
  std::memcpy(g_link.clientTag, tag, kTagSize);
}
// g_link.workingAddress as a click on the adapter's row, or dunmere-cli's choice, leaves it.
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

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    ResetDeviceLinkState();
    UseClientTag(kOwnTag);
  }
  ~LinkTest() override { ResetDeviceLinkState(); }

 public:
  static constexpr uint8_t kOwnTag[kTagSize] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
  static constexpr uint8_t kForeignTag[kTagSize] = {0x11, 0x22, 0x33, 0x44, 0x55,
                                                    0x67, 10,   0,    0,    5};

  // The tag NetworkStartup makes for a chosen local address: six bytes of its own (here
  // kOwnTag's), then that address.
  static Tag OwnTagFor(const AddressOctets& local) {
    Tag tag;
    std::memcpy(tag.bytes, kOwnTag, kTagSize);
    std::memcpy(tag.bytes + 6, local.data(), 4);
    return tag;
  }

 protected:
  ScriptedLink link;
};
