#pragma once
// Why a share could not be mapped, in words, and what to do next: the codes that the mapping
// calls return on today's Windows for an adapter's share, each with its likely causes.

#include <cstdint>
#include <string>

// Codes of the mapping calls beyond those the drive seam names.
constexpr uint32_t kErrorBadNetPath = 53;
constexpr uint32_t kErrorInvalidPassword = 86;
constexpr uint32_t kErrorNoNetOrBadPath = 1203;
constexpr uint32_t kErrorExtendedError = 1208;
constexpr uint32_t kErrorSessionCredentialConflict = 1219;
constexpr uint32_t kErrorGuestLogonBlocked = 1272;

struct MapFailure {
  uint32_t code = 0;
  // The server (the adapter's name or address) as output shows it, and whether it is an address.
  std::string shownServer;
  bool byAddress = false;
  // The system's own words, as output shows them: for kErrorExtendedError the network
  // provider's text, for a code outside the table the system's text for it; may be empty.
  std::string systemText;
};

struct MapFailureAdvice {
  std::string reason;  // why, in a few words
  std::string hint;    // what to do, with the command that does it
};

MapFailureAdvice AdviceOnMapFailure(const MapFailure& failure);
