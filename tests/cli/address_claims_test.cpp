/*
 * Checks two rules on addresses an adapter may claim, each judged against the interfaces of this
 * host, and the cap on warning lines. AddressConcern and PageRefusal are run on the same table of
 * addresses. ClaimWarningLines is run on lists of optional warnings, where only the present ones
 * become lines.
 */
#include "cli/adapters/address_claims.h"

#include <gtest/gtest.h>

#include "cli/ipv4/ipv4_networks.h"

namespace {

TEST(AddressClaims, PublicAndLinkLocalAddressesAreNamedUnlessOnASubnetOfThisHost) {
  const std::vector<LocalInterface> locals = {{"eth0", {192, 168, 7, 2}, {255, 255, 255, 0}},
                                              {"eth1", {8, 8, 8, 1}, {255, 255, 255, 0}},
                                              {"eth2", {169, 254, 9, 9}, {255, 255, 0, 0}}};
  const struct {
    AddressOctets address;
    bool concern, pageRefused;
  } cases[] = {
      {{192, 168, 7, 10}, false, false},  // a local subnet
      {{10, 1, 2, 3}, false, false},      // private, behind a router
      {{172, 16, 0, 1}, false, false},
      {{172, 31, 255, 254}, false, false},
      {{172, 32, 0, 1}, true, true},      // just past 172.16/12
      {{172, 15, 255, 255}, true, true},  // just before it
      {{192, 169, 0, 1}, true, true},
      {{11, 0, 0, 1}, true, true},
      {{8, 8, 8, 8}, false, false},  // public, but on eth1's subnet
      {{8, 8, 4, 4}, true, true},
      {{169, 254, 3, 4}, true, false},  // link-local is named, on eth2's subnet too
  };
  for (const auto& c : cases) {
    const std::string what = AddressString(c.address);
    EXPECT_EQ(AddressConcern(c.address, locals).has_value(), c.concern) << what;
    EXPECT_EQ(PageRefusal(c.address, locals).has_value(), c.pageRefused) << what;
  }
  // With no local interfaces, the link-local address that eth2's subnet made acceptable for the
  // page is refused.
  EXPECT_TRUE(PageRefusal({169, 254, 3, 4}, {}).has_value()) << "link-local on no local subnet";
}

TEST(AddressClaims, WarningLinesStopAtTheirCapWithTheCountOfTheRest) {
  // These are cap + 5 warnings behind a leading nullopt, which gives no line. The cap is reached
  // and the 5 beyond it become one count line, so there are cap + 1 lines.
  std::vector<std::optional<std::string>> warnings(kClaimWarningLines + 5, "odd");
  warnings.insert(warnings.begin(), std::nullopt);
  const std::vector<std::string> lines = ClaimWarningLines(warnings);
  ASSERT_EQ(lines.size(), kClaimWarningLines + 1);
  EXPECT_EQ(lines[kClaimWarningLines - 1], "odd");
  EXPECT_EQ(lines.back(), "5 more adapters answer at such addresses (--json names each)");
  // This keeps the nullopt and exactly cap warnings, so there is no count line.
  warnings.resize(kClaimWarningLines + 1);
  EXPECT_EQ(ClaimWarningLines(warnings).size(), kClaimWarningLines) << "exactly the cap: no count";
}

}  // namespace
