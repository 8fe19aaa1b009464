#pragma once
// What the adapters said, by address and identity. A search lists one adapter per address, the
// first to answer: another adapter given the same address vanishes from every list, a host that
// copies an adapter's identity and answers first at its address shows its own name and shares,
// and one identity at two addresses is two adapters or a host posing as one. So the session
// notes every search reply here, apart from the list, and warns of each.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/link_values.h"

struct SharedAddress {
  std::string ip;
  std::vector<AdapterIdentity> identities;  // in the order they first answered
};

// One identity heard at several addresses.
struct SpreadIdentity {
  AdapterIdentity identity;
  std::vector<std::string> ips;  // in the order first heard
  bool more = false;             // and at addresses past those kept
};

// One identity at one address that answered with other settings than its first reply.
struct ChangedReply {
  FoundAdapter first;
  FoundAdapter other;  // the first reply that differed from it
};

class SharedAddressLog {
 public:
  // Notes the reply. At most kListenedAdaptersLimit addresses, as many identities and as many
  // (address, identity) pairs are kept, 16 identities an address and 16 addresses an identity,
  // whatever a flood of replies carries; a reply costs a few lookups, as a search's own does.
  void Take(const FoundAdapter& reply);
  // The addresses at which more than one identity answered, in the order they were shared.
  const std::vector<SharedAddress>& Shared() const { return shared_; }
  // The identities that answered at more than one address, in the order they did.
  const std::vector<SpreadIdentity>& Spread() const { return spread_; }
  // The (address, identity) pairs whose name, netmask, gateway or DHCP flag differed between
  // replies: the first 16.
  const std::vector<ChangedReply>& Changed() const { return changed_; }
  // Every address at which the identity answered (as Spread() keeps them), in the order first
  // heard; none when it never answered.
  SpreadIdentity AddressesOf(const AdapterIdentity& identity) const;
  // Every identity that answered at the address, in the order first heard.
  std::vector<AdapterIdentity> IdentitiesAt(const std::string& ip) const;
  // Whether the adapter's identity answered at its address alone, and nothing else there.
  bool Unambiguous(const FoundAdapter& adapter) const;
  // The first reply of each (address, identity) pair whose name is `name`, ASCII letters of
  // either case alike; in no particular order.
  std::vector<FoundAdapter> RepliesNamed(const std::string& name) const;
  // True once a reply of an address, identity or pair not heard before was not kept for the
  // caps: what the log says of an identity may then be short of what answered.
  bool Overflowed() const { return overflowed_; }

  // A warning (without "dunmere-cli: warning: ") for each of the above, or only for those that
  // concern the adapter at this address with this identity.
  std::vector<std::string> Warnings() const;
  std::vector<std::string> WarningsOn(const FoundAdapter& adapter) const;

 private:
  using PairKey = std::pair<uint32_t, uint64_t>;  // the address, then the identity
  struct PairHash {
    size_t operator()(const PairKey& key) const {
      return std::hash<uint64_t>()(key.second * 0x9E3779B97F4A7C15ull ^ key.first);
    }
  };
  static uint64_t IdentityKey(const AdapterIdentity& identity);
  void NoteAddressOf(const AdapterIdentity& identity, const std::string& ip);

  std::unordered_map<uint32_t, AdapterIdentity> firstIdentity_;  // by address
  std::vector<SharedAddress> shared_;
  std::unordered_map<uint32_t, size_t> sharedIndex_;        // address to its place in shared_
  std::unordered_map<uint64_t, std::string> firstAddress_;  // by identity
  std::vector<SpreadIdentity> spread_;
  std::unordered_map<uint64_t, size_t> spreadIndex_;  // identity to its place in spread_
  std::unordered_map<PairKey, FoundAdapter, PairHash> firstReply_;
  std::vector<ChangedReply> changed_;
  bool overflowed_ = false;
};

// "2 adapters answer at IP (ID, ID): ..." with what follows and what to do.
std::string SharedAddressText(const SharedAddress& shared);
// "the identity ID answers at 2 addresses (IP, IP): ...".
std::string SpreadIdentityText(const SpreadIdentity& spread);
// "ID at IP answered with other settings in turn: name "A", then "B"; ...: ...".
std::string ChangedReplyText(const ChangedReply& changed);
