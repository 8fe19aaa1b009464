#include "cli/session/shared_addresses.h"

#include <algorithm>
#include <cstring>

#include "cli/session/found_adapters.h"
#include "net/address_text.h"
#include "net/client_tag.h"
#include "net/discovery.h"
#include "net/packets.h"

namespace {

constexpr size_t kIdentitiesPerAddress = 16;

}  // namespace

void SharedAddressLog::Take(const uint8_t address[4], const std::array<uint8_t, 6>& identity) {
  uint32_t key;
  std::memcpy(&key, address, sizeof key);
  const auto first = firstIdentity_.find(key);
  if (first == firstIdentity_.end()) {
    if (firstIdentity_.size() < kListenedAdaptersLimit) firstIdentity_.emplace(key, identity);
    return;
  }
  if (first->second == identity) return;
  const auto known = sharedIndex_.find(key);
  if (known == sharedIndex_.end()) {
    char ip[kAddressTextSize];
    FormatAddressText(address, ip);
    sharedIndex_.emplace(key, shared_.size());
    shared_.push_back({ip, {first->second, identity}});
    return;
  }
  std::vector<std::array<uint8_t, 6>>& identities = shared_[known->second].identities;
  if (identities.size() < kIdentitiesPerAddress &&
      std::find(identities.begin(), identities.end(), identity) == identities.end())
    identities.push_back(identity);
}

std::string SharedAddressLog::AddressAnsweredSecond(const std::array<uint8_t, 6>& identity) const {
  for (const SharedAddress& address : shared_)
    if (std::find(address.identities.begin() + 1, address.identities.end(), identity) !=
        address.identities.end())
      return address.ip;
  return {};
}

SharedAddressLink::SharedAddressLink(SharedAddressLog& log)
    : log_(log), below_(ActiveLink()), replaced_(SetActiveLink(this)) {}

SharedAddressLink::~SharedAddressLink() {
  SetActiveLink(replaced_);
}

PollResult SharedAddressLink::Poll(ReceiveArea& area) {
  const PollResult result = below_.Poll(area);
  SearchReplyFields fields;
  // The reader checks the length first, so the tag test reads only bytes of this datagram.
  if (result.outcome == PollOutcome::kDatagram && ReadSearchReply(area, result.length, fields) &&
      area[0] == kSearchReply && MatchClientTag(area)) {
    std::array<uint8_t, 6> identity;
    std::copy(fields.deviceTag, fields.deviceTag + identity.size(), identity.begin());
    log_.Take(fields.deviceTag + identity.size(), identity);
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
