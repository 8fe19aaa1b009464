#include "net/host_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "net/client_tag.h"
#include "net/local_interfaces.h"
#include "tests/net/link_fixture.h"
#include "tests/support/seam_guard.h"

namespace {

using Candidates = std::vector<AddressOctets>;

TEST(FirstHostAddress, SkipsUnsetAndLoopbackAddresses) {
  struct Case {
    Candidates candidates;
    std::optional<AddressOctets> chosen;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{127, 0, 0, 1}, {127, 0, 1, 1}, {0, 0, 0, 0}}, std::nullopt},
      {{{0, 0, 0, 0}, {127, 0, 1, 1}, {10, 0, 0, 5}, {192, 168, 1, 2}}, AddressOctets{10, 0, 0, 5}},
      {{{126, 255, 255, 255}}, AddressOctets{126, 255, 255, 255}},
      {{{128, 0, 0, 1}}, AddressOctets{128, 0, 0, 1}},
      {{{0, 0, 0, 1}}, AddressOctets{0, 0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstHostAddress(c.candidates), c.chosen);
}

TEST(FindHostAddress, InterfacesAreAskedOnlyWhenTheResolverGivesNothingOfUse) {
  struct Case {
    Candidates resolved;
    Candidates interfaces;
    AddressOctets found;
    bool interfacesAsked;
  };
  const Case cases[] = {
      {{{192, 168, 0, 10}}, {{10, 0, 0, 1}}, {192, 168, 0, 10}, false},
      {{{127, 0, 1, 1}}, {{10, 0, 0, 1}}, {10, 0, 0, 1}, true},
      {{}, {{0, 0, 0, 0}, {10, 0, 0, 1}}, {10, 0, 0, 1}, true},
      {{{0, 0, 0, 0}}, {{172, 16, 0, 3}}, {172, 16, 0, 3}, true},
      {{{127, 0, 0, 1}}, {{0, 0, 0, 0}}, {0, 0, 0, 0}, true},
      {{}, {}, {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    bool asked = false;
    SeamGuard<HostAddressLookups> lookups(SetHostAddressLookups, {[&] { return c.resolved; },
                                                                  [&] {
                                                                    asked = true;
                                                                    return c.interfaces;
                                                                  }});
    uint8_t octets[4] = {9, 9, 9, 9};
    FindHostAddress(octets);
    EXPECT_EQ(AddressOctets({octets[0], octets[1], octets[2], octets[3]}), c.found);
    EXPECT_EQ(asked, c.interfacesAsked);
  }
}

using FindHostAddressTest = LinkTest;

TEST_F(FindHostAddressTest, TheFallbackAddressMakesTheClientTag) {
  SeamGuard<HostAddressLookups> lookups(SetHostAddressLookups,
                                        {[] { return Candidates{}; },
                                         [] {
                                           return Candidates{{0, 0, 0, 0}, {192, 168, 0, 200}};
                                         }});
  // With nothing from the resolver, MakeClientTag takes the first usable interface address,
  // skipping 0.0.0.0.
  const ClientTagBytes tag = MakeClientTag();
  EXPECT_STREQ(ScriptedEndpoint(tag).LocalAddressText(), "192.168.0.200");
  EXPECT_EQ(std::vector<uint8_t>(tag.begin() + 6, tag.end()),
            (std::vector<uint8_t>{192, 168, 0, 200}));
}

TEST(SetHostAddressLookups, GuardsPutBackWhatTheyReplaced) {
  auto only = [](AddressOctets address) -> HostAddressLookups {
    return {[address] { return Candidates{address}; }, [] { return Candidates{}; }};
  };
  uint8_t octets[4];
  SeamGuard<HostAddressLookups> outer(SetHostAddressLookups, only({10, 1, 1, 1}));
  {
    SeamGuard<HostAddressLookups> inner(SetHostAddressLookups, only({10, 2, 2, 2}));
    FindHostAddress(octets);
    EXPECT_EQ(octets[1], 2);
  }
  FindHostAddress(octets);
  EXPECT_EQ(octets[1], 1);
}

TEST(SetHostAddressLookups, AnEmptyLookupIsThePlatforms) {
  // The resolver answers loopback, so the interfaces are asked: the platform's list, read
  // locally, with nothing sent.
  SeamGuard<HostAddressLookups> lookups(SetHostAddressLookups, {[] {
                                                                  return Candidates{{127, 0, 1, 1}};
                                                                },
                                                                {}});
  uint8_t octets[4] = {9, 9, 9, 9};
  FindHostAddress(octets);
  // The expected value comes from the platform's real interfaces, so the check holds on whatever
  // host runs it.
  EXPECT_EQ(AddressOctets({octets[0], octets[1], octets[2], octets[3]}),
            FirstHostAddress(AddressesOf(LocalInterfaces())).value_or(AddressOctets{}));
}

}  // namespace
