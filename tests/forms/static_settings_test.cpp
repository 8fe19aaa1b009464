/*
 * Checks the two checks on the static address settings. BlankFieldWarning returns the prompt for
 * the first blank field, taken in the order IP, net mask, gateway, or null when all three are
 * filled. GatewayInSubnet compares the gateway with the IP address under the mask.
 */
#include "forms/static_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Field builds a filled AddressField. kBlank is the one flagged blank, with all parts zero.
AddressField Field(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return {false, {a, b, c, d}};
}
constexpr AddressField kBlank = {true, {0, 0, 0, 0}};

std::string Blank(const AddressField& ip, const AddressField& netmask,
                  const AddressField& gateway) {
  const char* warning = BlankFieldWarning(ip, netmask, gateway);
  return warning ? warning : "none";
}

TEST(StaticSettings, TheFirstBlankFieldIsReportedInTheOrderIpNetmaskGateway) {
  const AddressField ip = Field(10, 0, 0, 2), mask = Field(255, 0, 0, 0),
                     gateway = Field(10, 255, 255, 254);
  EXPECT_EQ(Blank(ip, mask, gateway), "none");
  EXPECT_EQ(Blank(kBlank, kBlank, kBlank), "Please input IP address!");
  EXPECT_EQ(Blank(ip, kBlank, kBlank), "Please input net mask address!");
  EXPECT_EQ(Blank(kBlank, mask, gateway), "Please input IP address!");
  EXPECT_EQ(Blank(ip, mask, kBlank), "Please input gateway address!");
}

TEST(StaticSettings, GatewayMustShareEveryMaskedBitWithTheNewAddress) {
  struct Case {
    AddressField ip, netmask, gateway;
    bool inSubnet;
  };
  const Case cases[] = {
      {Field(10, 0, 0, 2), Field(255, 0, 0, 0), Field(10, 255, 255, 254), true},
      {Field(10, 0, 0, 2), Field(255, 0, 0, 0), Field(11, 0, 0, 1), false},
      // A partly filled field (192.168 and two empty parts) reads as 192.168.0.0.
      {Field(192, 168, 0, 0), Field(255, 255, 0, 0), Field(192, 168, 7, 1), true},
      {Field(192, 168, 0, 0), Field(255, 255, 255, 0), Field(192, 168, 7, 1), false},
      {Field(192, 168, 1, 20), Field(255, 255, 255, 128), Field(192, 168, 1, 129), false},
      {Field(192, 168, 1, 20), Field(0, 0, 0, 0), Field(8, 8, 8, 8), true},
  };
  for (const Case& c : cases) EXPECT_EQ(GatewayInSubnet(c.ip, c.netmask, c.gateway), c.inSubnet);
}

}  // namespace
