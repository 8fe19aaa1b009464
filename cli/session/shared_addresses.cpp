/*
 * Keeps, for each 32-bit key read from a reply's device tag, the identity that answered first, and
 * opens a shared entry once a different identity answers under the same key. Take must see every
 * reply. AddressAnsweredSecond searches those entries, and SharedAddressText renders one of them
 * for a person.
 */
#include "cli/session/shared_addresses.h"

#include <algorithm>
#include <cstring>

#include "cli/session/found_adapters.h"
#include "net/adapter_search.h"

namespace {

constexpr size_t kIdentitiesPerAddress = 16;

}  // namespace

void SharedAddressLog::Take(const FoundAdapter& reply) {
  const AdapterIdentity& identity = reply.identity;
  uint32_t key;
  // The key is the four bytes that follow the identity in the device tag, so the tag must hold at
  // least identity.size() + 4 bytes. memcpy reads them whatever their alignment.
  std::memcpy(&key, DeviceTagOf(reply).data() + identity.size(), sizeof key);
  const auto first = firstIdentity_.find(key);
  if (first == firstIdentity_.end()) {
    // Past kListenedAdaptersLimit keys, new ones are dropped, which bounds the memory a flood can
    // take.
    if (firstIdentity_.size() < kListenedAdaptersLimit) firstIdentity_.emplace(key, identity);
    return;
  }
  // The same identity answering again is not a shared address.
  if (first->second == identity) return;
  const auto known = sharedIndex_.find(key);
  if (known == sharedIndex_.end()) {
    sharedIndex_.emplace(key, shared_.size());
    // The first identity stays at index 0, ahead of the one that answered second.
    shared_.push_back({reply.ip, {first->second, identity}});
    return;
  }
  std::vector<std::array<uint8_t, 6>>& identities = shared_[known->second].identities;
  // Each entry is capped at 16 identities, and repeats are ignored; the first identity is already
  // at index 0.
  if (identities.size() < kIdentitiesPerAddress &&
      std::find(identities.begin(), identities.end(), identity) == identities.end())
    identities.push_back(identity);
}

std::string SharedAddressLog::AddressAnsweredSecond(const std::array<uint8_t, 6>& identity) const {
  // Starting at begin() + 1 skips each address's first answerer. With identities {A, B}, A gives
  // an empty result and B gives the ip.
  for (const SharedAddress& address : shared_)
    if (std::find(address.identities.begin() + 1, address.identities.end(), identity) !=
        address.identities.end())
      return address.ip;
  return {};
}

std::string SharedAddressText(const SharedAddress& shared) {
  std::string identities;
  for (const std::array<uint8_t, 6>& identity : shared.identities)
    identities += (identities.empty() ? "" : ", ") + IdentityText(identity);
  return std::to_string(shared.identities.size()) + " adapters answer at " + shared.ip + " (" +
         identities +
         "): a search lists only the first to answer, and commands reach only the one listed. "
         "Give each adapter an address of its own.";
}
