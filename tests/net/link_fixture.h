#pragma once
// The tests' fixture for the device link's state: LinkTest starts each test with a fresh g_link
// carrying a known g_link.clientTag and a scripted link installed. The state before an exchange
// is put in place with the Use... functions of tests/support/link_state_setup.h.

#include <gtest/gtest.h>

#include <cstring>

#include "net/host_address.h"
#include "net/link_state.h"
#include "tests/net/replies.h"
#include "tests/net/scripted_link.h"
#include "tests/support/link_state_setup.h"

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
