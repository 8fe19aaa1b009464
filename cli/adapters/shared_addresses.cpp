/*
 * Records every search reply three ways: by address, by identity, and by (address, identity) pair.
 * This lets shared addresses, identities heard at several addresses and pairs whose settings
 * changed be reported apart from the search's list. Take feeds all three views: NoteAddressOf maps
 * identities to addresses, firstReply_ and changed_ hold each pair's first and first differing
 * reply, and firstIdentity_ with shared_ maps addresses to identities. The queries and warning
 * texts only read these. Every map and list is capped, and overflowed_ or a more flag records that
 * something was not kept.
 */
#include "cli/adapters/shared_addresses.h"

#include <algorithm>
#include <cstring>

#include "cli/adapters/found_adapters.h"
#include "cli/output/report.h"
#include "net/adapter_search.h"
#include "net/address_text.h"
#include "net/host_address.h"

namespace {

// Caps on the identities kept per shared address, the addresses kept per identity, and the changed
// pairs reported.
constexpr size_t kIdentitiesPerAddress = 16;
constexpr size_t kAddressesPerIdentity = 16;
constexpr size_t kChangedRepliesKept = 16;
// A name in a warning, as in watch's lines.
constexpr size_t kWarningNameBytes = 64;

// The address key is the four bytes DeviceTagOf gives after the identity bytes, copied into a
// uint32_t. IdentitiesAt copies parsed address octets the same way, so both lookups share one byte
// order.
uint32_t AddressKey(const FoundAdapter& reply) {
  uint32_t key;
  std::memcpy(&key, DeviceTagOf(reply).data() + reply.identity.size(), sizeof key);
  return key;
}

// Address and identity are left out because the replies compared here already share the pair key.
bool SaysTheSame(const FoundAdapter& a, const FoundAdapter& b) {
  return a.name == b.name && a.netmask == b.netmask && a.gateway == b.gateway &&
         a.dhcpClient == b.dhcpClient;
}

}  // namespace

// The identity bytes fill the low-addressed bytes of a zeroed uint64_t, so the whole identity, not
// a prefix, decides the key.
uint64_t SharedAddressLog::IdentityKey(const AdapterIdentity& identity) {
  uint64_t key = 0;
  std::memcpy(&key, identity.data(), identity.size());
  return key;
}

void SharedAddressLog::Take(const FoundAdapter& reply) {
  const AdapterIdentity& identity = reply.identity;
  const uint32_t key = AddressKey(reply);
  // The identity-to-address view is updated first; it has its own caps and its own more flag.
  NoteAddressOf(identity, reply.ip);

  // Keyed by the whole identity: two identities that differ in their first bytes only are two
  // adapters, never one that changed its settings.
  const PairKey pair{key, IdentityKey(identity)};
  const auto said = firstReply_.find(pair);
  if (said == firstReply_.end()) {
    // A new pair past the limit is dropped and marks the log as overflowed.
    if (firstReply_.size() < kListenedAdaptersLimit)
      firstReply_.emplace(pair, reply);
    else
      overflowed_ = true;
  } else if (!SaysTheSame(said->second, reply) && changed_.size() < kChangedRepliesKept &&
             std::none_of(changed_.begin(), changed_.end(), [&](const ChangedReply& c) {
               return c.first.ip == reply.ip && c.first.identity == identity;
             })) {
    // A pair is reported once, with the first reply that differed from its first reply. Later
    // differing replies, and any pair past the 16th, add nothing.
    changed_.push_back({said->second, reply});
  }

  const auto first = firstIdentity_.find(key);
  if (first == firstIdentity_.end()) {
    if (firstIdentity_.size() < kListenedAdaptersLimit)
      firstIdentity_.emplace(key, identity);
    else
      overflowed_ = true;
    return;
  }
  if (first->second == identity) return;
  const auto known = sharedIndex_.find(key);
  if (known == sharedIndex_.end()) {
    sharedIndex_.emplace(key, shared_.size());
    shared_.push_back({reply.ip, {first->second, identity}});
    return;
  }
  std::vector<AdapterIdentity>& identities = shared_[known->second].identities;
  if (std::find(identities.begin(), identities.end(), identity) != identities.end()) return;
  // Past 16 identities at one address the log counts as overflowed. The per-identity address cap
  // in NoteAddressOf, by contrast, only sets more.
  if (identities.size() < kIdentitiesPerAddress)
    identities.push_back(identity);
  else
    overflowed_ = true;
}

// Mirrors the address side of Take with identity keys: the first address is kept, and a second,
// different one opens a spread_ entry holding both.
void SharedAddressLog::NoteAddressOf(const AdapterIdentity& identity, const std::string& ip) {
  const uint64_t key = IdentityKey(identity);
  const auto first = firstAddress_.find(key);
  if (first == firstAddress_.end()) {
    if (firstAddress_.size() < kListenedAdaptersLimit)
      firstAddress_.emplace(key, ip);
    else
      overflowed_ = true;
    return;
  }
  if (first->second == ip) return;
  const auto known = spreadIndex_.find(key);
  if (known == spreadIndex_.end()) {
    spreadIndex_.emplace(key, spread_.size());
    spread_.push_back({identity, {first->second, ip}});
    return;
  }
  SpreadIdentity& spread = spread_[known->second];
  if (std::find(spread.ips.begin(), spread.ips.end(), ip) != spread.ips.end()) return;
  if (spread.ips.size() < kAddressesPerIdentity)
    spread.ips.push_back(ip);
  else
    spread.more = true;
}

// Returns the spread entry when there is one, otherwise the single first address, otherwise the
// identity with no addresses.
SpreadIdentity SharedAddressLog::AddressesOf(const AdapterIdentity& identity) const {
  const uint64_t key = IdentityKey(identity);
  if (const auto spread = spreadIndex_.find(key); spread != spreadIndex_.end())
    return spread_[spread->second];
  const auto first = firstAddress_.find(key);
  if (first == firstAddress_.end()) return {identity, {}};
  return {identity, {first->second}};
}

std::vector<AdapterIdentity> SharedAddressLog::IdentitiesAt(const std::string& ip) const {
  AddressOctets octets{};
  // Text that does not parse as an address matches nothing.
  if (!ParseAddressText(ip.c_str(), octets.data())) return {};
  uint32_t key;
  std::memcpy(&key, octets.data(), sizeof key);
  if (const auto shared = sharedIndex_.find(key); shared != sharedIndex_.end())
    return shared_[shared->second].identities;
  const auto first = firstIdentity_.find(key);
  if (first == firstIdentity_.end()) return {};
  return {first->second};
}

// True only when both views agree on one address and one identity. An adapter also heard at a
// second address, or sharing its address with another identity, gives false.
bool SharedAddressLog::Unambiguous(const FoundAdapter& adapter) const {
  const std::vector<std::string> ips = AddressesOf(adapter.identity).ips;
  const std::vector<AdapterIdentity> identities = IdentitiesAt(adapter.ip);
  return ips.size() == 1 && ips.front() == adapter.ip && identities.size() == 1 &&
         identities.front() == adapter.identity;
}

std::vector<FoundAdapter> SharedAddressLog::RepliesNamed(const std::string& name) const {
  // Only a to z are folded to upper case, so all other bytes must match exactly; checking the
  // length first keeps std::equal within reply.name.
  const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  std::vector<FoundAdapter> named;
  // Only pairs kept in firstReply_ are searched, so names past its cap are not found, and the
  // order follows the hash map.
  for (const auto& [pair, reply] : firstReply_)
    if (reply.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), reply.name.begin(),
                   [&](char a, char b) { return folded(a) == folded(b); }))
      named.push_back(reply);
  return named;
}

// Shared addresses come first, then spread identities, then changed pairs, each in the order
// recorded.
std::vector<std::string> SharedAddressLog::Warnings() const {
  std::vector<std::string> warnings;
  for (const SharedAddress& shared : shared_) warnings.push_back(SharedAddressText(shared));
  for (const SpreadIdentity& spread : spread_) warnings.push_back(SpreadIdentityText(spread));
  for (const ChangedReply& changed : changed_) warnings.push_back(ChangedReplyText(changed));
  return warnings;
}

std::vector<std::string> SharedAddressLog::WarningsOn(const FoundAdapter& adapter) const {
  std::vector<std::string> warnings;
  // Shared addresses match on the address, spread identities on the identity, and changed pairs on
  // both.
  for (const SharedAddress& shared : shared_)
    if (shared.ip == adapter.ip) warnings.push_back(SharedAddressText(shared));
  for (const SpreadIdentity& spread : spread_)
    if (spread.identity == adapter.identity) warnings.push_back(SpreadIdentityText(spread));
  for (const ChangedReply& changed : changed_)
    if (changed.first.ip == adapter.ip && changed.first.identity == adapter.identity)
      warnings.push_back(ChangedReplyText(changed));
  return warnings;
}

std::string SharedAddressText(const SharedAddress& shared) {
  std::string identities;
  for (const AdapterIdentity& identity : shared.identities)
    identities += (identities.empty() ? "" : ", ") + IdentityText(identity);
  // The count is of the identities kept, at most 16 however many answered.
  return std::to_string(shared.identities.size()) + " adapters answer at " + shared.ip + " (" +
         identities +
         "): a search lists only the first to answer, and commands reach only the one listed. "
         "Give each adapter an address of its own.";
}

std::string SpreadIdentityText(const SpreadIdentity& spread) {
  std::string ips;
  for (const std::string& ip : spread.ips) ips += (ips.empty() ? "" : ", ") + ip;
  // The count is of the addresses kept; more appends "and more" after it.
  return "the identity " + IdentityText(spread.identity) + " answers at " +
         std::to_string(spread.ips.size()) +
         (spread.more ? " addresses and more (" : " addresses (") + ips +
         "): two adapters with one configuration, or a host posing as an adapter. Name the one "
         "meant by its address.";
}

std::string ChangedReplyText(const ChangedReply& changed) {
  const FoundAdapter &a = changed.first, &b = changed.other;
  std::string differences;
  // Compared as bytes, shown quoted where a field holds no address.
  const auto differ = [&](const char* field, const std::string& first, const std::string& other) {
    // A field that AddressFieldText returns unchanged is shown bare, and anything else is quoted
    // within kWarningNameBytes. For example, a name NAS followed by NAS2 reads: name "NAS", then
    // "NAS2".
    const auto shown = [](const std::string& text) {
      return AddressFieldText(text) == text ? text : QuotedText(text, kWarningNameBytes);
    };
    if (first != other)
      differences += (differences.empty() ? "" : "; ") + std::string(field) + " " + shown(first) +
                     ", then " + shown(other);
  };
  differ("name", a.name, b.name);
  differ("netmask", a.netmask, b.netmask);
  differ("gateway", a.gateway, b.gateway);
  // The DHCP flag is worded by its first value and joined after the three text fields.
  if (a.dhcpClient != b.dhcpClient)
    differences +=
        (differences.empty() ? "" : "; ") +
        std::string(a.dhcpClient ? "DHCP client, then static" : "static, then DHCP client");
  return IdentityText(a.identity) + " at " + a.ip +
         " answered with other settings in turn: " + differences +
         ". Another host may answer in its name: what a search lists, and what a command reaches, "
         "is the first to answer.";
}
