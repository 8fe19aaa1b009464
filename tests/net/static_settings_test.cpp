/*
 * Checks StaticSettingsProblem, which reports the first blank field in the order IP address,
 * netmask, gateway. It then refuses a gateway that differs from the new address in any bit the
 * netmask keeps. A null result means no problem and is shown here as "none".
 */
#include "net/static_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

AddressField Field(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return {false, {a, b, c, d}};
}
constexpr AddressField kBlank = {true, {0, 0, 0, 0}};

std::string Problem(const AddressField& ip, const AddressField& netmask,
                    const AddressField& gateway) {
  const char* problem = StaticSettingsProblem(ip, netmask, gateway);
  return problem ? problem : "none";
}

TEST(StaticSettings, BlankFieldsInOrderThenTheGatewayCheck) {
  const AddressField ip = Field(10, 0, 0, 2), mask = Field(255, 0, 0, 0),
                     gateway = Field(10, 255, 255, 254);
  EXPECT_EQ(Problem(ip, mask, gateway), "none");
  EXPECT_EQ(Problem(kBlank, kBlank, kBlank), "Please input IP address!");
  EXPECT_EQ(Problem(ip, kBlank, kBlank), "Please input net mask address!");
  EXPECT_EQ(Problem(ip, mask, kBlank), "Please input gateway address!");
  EXPECT_EQ(Problem(ip, mask, Field(11, 0, 0, 1)), "Gateway address input error!");
}

TEST(StaticSettings, GatewayMustShareEveryMaskedBitWithTheNewAddress) {
  // A partly filled field (192.168 and two empty parts) reads as 192.168.0.0.
  const AddressField partlyFilled = Field(192, 168, 0, 0);
  EXPECT_EQ(Problem(partlyFilled, Field(255, 255, 0, 0), Field(192, 168, 7, 1)), "none");
  EXPECT_EQ(Problem(partlyFilled, Field(255, 255, 255, 0), Field(192, 168, 7, 1)),
            "Gateway address input error!");
  // The mask .128 keeps the top bit of the last part. That bit is 0 in 20 and 1 in 129, so the
  // gateway is refused.
  EXPECT_EQ(Problem(Field(192, 168, 1, 20), Field(255, 255, 255, 128), Field(192, 168, 1, 129)),
            "Gateway address input error!");
  // A zero mask compares no bits, so any gateway passes.
  EXPECT_EQ(Problem(Field(192, 168, 1, 20), Field(0, 0, 0, 0), Field(8, 8, 8, 8)), "none");
}

}  // namespace
