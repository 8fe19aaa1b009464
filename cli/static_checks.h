#pragma once
// dunmere-cli static: the new address, netmask and gateway checked before anything is sent,
// each refusal naming the field and the reason. (The window keeps its own checks and texts.)

#include <optional>
#include <string>

#include "net/host_address.h"

struct StaticSettings {
  AddressOctets ip{}, netmask{}, gateway{};
};

// Parses and checks the three texts into `settings`; or the reason, such as "gateway 10.88.1.1
// is outside 10.77.1.0/24". The address and the gateway must be unicast host addresses, the
// netmask contiguous, and the gateway inside the new subnet.
std::optional<std::string> CheckStaticSettings(const std::string& ip, const std::string& netmask,
                                               const std::string& gateway,
                                               StaticSettings& settings);
