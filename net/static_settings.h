#pragma once
// The checks that a new static address passes before anything is sent: each field filled in,
// and the gateway inside the new address's subnet. Shared by the window's Apply and the CLI.

#include <cstdint>

// One address field as the user left it: blank when all four parts are empty; a partly filled
// field reads its empty parts as 0.
struct AddressField {
  bool blank;
  uint8_t octets[4];
};

// The warning that stops the change, or nullptr when the settings may go out. Checked in this
// order: IP blank, netmask blank, gateway blank, gateway outside the new subnet.
const char* StaticSettingsProblem(const AddressField& ip, const AddressField& netmask,
                                  const AddressField& gateway);

constexpr const char kGatewayOutsideSubnet[] = "Gateway address input error!";
