#pragma once
// The checks that a new static address passes before anything is sent: each field filled in,
// and the gateway inside the new address's subnet, with the window's warnings. The window's Apply
// uses them; dunmere-cli static checks in network terms of its own (cli/device/static_checks.h).

#include <cstdint>

// One address field as the user left it: blank when all four parts are empty; a partly filled
// field reads its empty parts as 0.
struct AddressField {
  bool blank;
  uint8_t octets[4];
};

// The warning for the first blank field, in the order IP, netmask, gateway; nullptr when none is.
const char* BlankFieldWarning(const AddressField& ip, const AddressField& netmask,
                              const AddressField& gateway);

// True when the gateway lies in the subnet of the new address under the new netmask.
bool GatewayInSubnet(const AddressField& ip, const AddressField& netmask,
                     const AddressField& gateway);

constexpr const char kGatewayOutsideSubnet[] = "Gateway address input error!";
