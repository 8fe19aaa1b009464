/*
 * Logs which identities answered at each address text. The records come from SharedAddressLink,
 * which puts itself in place as the active link, passes every poll on to the link it replaced, and
 * takes each tagged search reply it sees. Shared picks out the addresses held by more than one
 * identity, and AddressOf finds where an identity answered. Links must be destroyed in the reverse
 * order of their construction, because each destructor puts back the link it replaced.
 */
#include "cli/shared_addresses.h"

#include <algorithm>

#include "cli/found_adapters.h"
#include "net/client_tag.h"
#include "net/discovery.h"
#include "net/packets.h"

namespace {

constexpr size_t kIdentitiesPerAddress = 16;

}  // namespace

void SharedAddressLog::Take(const std::string& ip, const std::array<uint8_t, 6>& identity) {
  const auto known = index_.find(ip);
  if (known == index_.end()) {
    // Past kListenedAdaptersLimit addresses, new ones are dropped, so a flood cannot grow the log.
    if (addresses_.size() >= kListenedAdaptersLimit) return;
    index_.emplace(ip, addresses_.size());
    // The first identity to answer stays at index 0.
    addresses_.push_back({ip, {identity}});
    return;
  }
  std::vector<std::array<uint8_t, 6>>& identities = addresses_[known->second].identities;
  // Each address is capped at 16 identities, and an identity already listed there is not added
  // again.
  if (identities.size() < kIdentitiesPerAddress &&
      std::find(identities.begin(), identities.end(), identity) == identities.end())
    identities.push_back(identity);
}

// Returns copies in the order the addresses first answered.
std::vector<SharedAddress> SharedAddressLog::Shared() const {
  std::vector<SharedAddress> shared;
  for (const SharedAddress& address : addresses_)
    if (address.identities.size() > 1) shared.push_back(address);
  return shared;
}

std::string SharedAddressLog::AddressOf(const std::array<uint8_t, 6>& identity) const {
  // Returns the first address holding the identity, at any position in its list.
  for (const SharedAddress& address : addresses_)
    if (std::count(address.identities.begin(), address.identities.end(), identity))
      return address.ip;
  return {};
}

// Keeps the previously active link both as the one to poll and as the one the destructor restores.
SharedAddressLink::SharedAddressLink(SharedAddressLog& log)
    : log_(log), below_(ActiveLink()), replaced_(SetActiveLink(this)) {}

SharedAddressLink::~SharedAddressLink() {
  SetActiveLink(replaced_);
}

PollResult SharedAddressLink::Poll(ReceiveArea& area) {
  // The result goes back unchanged, so the log only watches the traffic.
  const PollResult result = below_.Poll(area);
  // Only a datagram that parses as a search reply and passes MatchClientTag is logged.
  SearchReplyFields fields;
  // The reader checks the length first, so the tag test reads only bytes of this datagram.
  if (result.outcome == PollOutcome::kDatagram && ReadSearchReply(area, result.length, fields) &&
      area[0] == kSearchReply && MatchClientTag(area)) {
    std::array<uint8_t, 6> identity;
    // The identity is the first six bytes of deviceTag.
    std::copy(fields.deviceTag, fields.deviceTag + identity.size(), identity.begin());
    log_.Take(fields.ip, identity);
  }
  return result;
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
