#pragma once
// The tests' fixture for exchanges on a link: LinkTest starts each test with a scripted link and
// a known tag of this instance's. The window's exchanges take them through g_link and its link
// (window_link_fixture.h); the exchanges of values and dunmere-cli take them as arguments.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "net/endpoint.h"
#include "net/host_address.h"
#include "net/link_values.h"
#include "tests/net/replies.h"
#include "tests/net/scripted_link.h"

class LinkTest : public ::testing::Test {
 public:
  static constexpr uint8_t kOwnTag[kTagSize] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 10, 0, 0, 5};
  static constexpr uint8_t kForeignTag[kTagSize] = {0x11, 0x22, 0x33, 0x44, 0x55,
                                                    0x67, 10,   0,    0,    5};

  // kOwnTag as the exchanges take it.
  static ClientTagBytes OwnTag() {
    ClientTagBytes tag;
    std::memcpy(tag.data(), kOwnTag, kTagSize);
    return tag;
  }

  // The tag an endpoint opened at a chosen local address makes: six bytes of its own (here
  // kOwnTag's), then that address.
  static Tag OwnTagFor(const AddressOctets& local) {
    Tag tag;
    std::memcpy(tag.bytes, kOwnTag, kTagSize);
    std::memcpy(tag.bytes + 6, local.data(), 4);
    return tag;
  }

  // An endpoint on the newest scripted link with the tag that an opening with the config makes:
  // OwnTagFor its local address, else kOwnTag. onClose runs when it is closed.
  static std::unique_ptr<Endpoint> EndpointFor(const EndpointConfig& config,
                                               std::function<void()> onClose = {}) {
    ClientTagBytes tag = OwnTag();
    if (config.bindAddress) std::memcpy(tag.data(), OwnTagFor(*config.bindAddress).bytes, kTagSize);
    return std::make_unique<ScriptedEndpoint>(tag, std::move(onClose));
  }

 protected:
  ScriptedLink link;
};
