#pragma once
// dunmere-cli static: the new address, netmask and gateway checked before the adapter takes them,
// each refusal naming the field and the reason. (The window keeps its own checks and texts.)

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "net/host_address.h"

struct StaticSettings {
  AddressOctets ip{}, netmask{}, gateway{};
};

// Parses and checks the three texts into `settings`; or the reason, such as "gateway 10.88.1.1
// is outside 10.77.1.0/24". The address and the gateway must be unicast host addresses of the
// new subnet (neither its network nor its broadcast address), and the netmask contiguous and
// not 0.0.0.0.
std::optional<std::string> CheckStaticSettings(const std::string& ip, const std::string& netmask,
                                               const std::string& gateway,
                                               StaticSettings& settings);

// What an administrator may mean all the same (--force), and so is refused only without it:

// A gateway that is the new address itself, or a new address that is one of this host's.
std::optional<std::string> CheckAgainstHost(const StaticSettings& settings,
                                            const std::vector<AddressOctets>& hostAddresses);

// An adapter other than the one with this identity answers the search at the new address.
std::optional<std::string> CheckAddressIsFree(const AddressOctets& ip,
                                              const std::array<uint8_t, 6>& identity,
                                              const FoundAdapters& answering);

// The commands that give the address to `mover` although `holder` answers at it: once both
// answer there, a command by the address reaches only the first to answer, and one by either
// identity refuses, so the holder moves first. Forced, how to part them afterwards.
std::string MoveTheHolderFirstText(const FoundAdapter& mover, const FoundAdapters& answering,
                                   const PendingSettings& settings, bool forced);
