#pragma once
// Why dunmere-cli map could not map a share, in words, and what to do next with dunmere-cli and
// the system: the codes that the mapping calls return on today's Windows for an adapter's share,
// each with its likely causes.

#include <cstdint>
#include <string>

#include "drives/drive_system.h"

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
// Why unmap or drives failed with the system's code, and what to do; systemText as output shows
// it, for a code that has no words here.
MapFailureAdvice AdviceOnDriveFailure(uint32_t code, const std::string& systemText);
