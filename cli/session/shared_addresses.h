#pragma once
// Adapters that answer at one address. A search lists one adapter per address, the first to
// answer: another adapter given the same address vanishes from every list, and the commands
// reach only the listed one. So the session notes every search reply here by address and
// identity, apart from the list.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/link_values.h"

struct SharedAddress {
  std::string ip;
  std::vector<std::array<uint8_t, 6>> identities;  // in the order they first answered
};

class SharedAddressLog {
 public:
  // Notes that the adapter with the reply's identity answered at its address. At most kListenedAdaptersLimit addresses and 16 identities an address are kept,
  // whatever a flood of replies carries; a reply costs one lookup, as a search's own does.
  void Take(const FoundAdapter& reply);
  // The addresses at which more than one identity answered, in the order they were shared.
  const std::vector<SharedAddress>& Shared() const { return shared_; }
  // The address at which the identity answered after another one, or empty.
  std::string AddressAnsweredSecond(const std::array<uint8_t, 6>& identity) const;

 private:
  std::unordered_map<uint32_t, std::array<uint8_t, 6>> firstIdentity_;  // by address
  std::vector<SharedAddress> shared_;
  std::unordered_map<uint32_t, size_t> sharedIndex_;  // address to its place in shared_
};

// "2 adapters answer at IP (ID, ID): ..." with what follows and what to do.
std::string SharedAddressText(const SharedAddress& shared);
