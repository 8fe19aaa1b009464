#pragma once
// What dunmere-cli watch reports: each search's adapters against those of the searches before,
// known by identity (with the address apart from that, for adapters that share an identity).
// Pure: the searches, the clock and the signals are in watch.cpp.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/adapters/found_adapters.h"

// An adapter is gone after this many searches in a row that heard other adapters but not it.
constexpr int kMissedSearchesForGone = 3;

enum class WatchEventKind {
  kAppeared,
  kChanged,
  kGone,
  kSilent,  // the search heard no adapter: it counts against none (once for searches in a row)
  kFull,    // more adapters answered than are kept (once until a search keeps them all again)
};

struct WatchEvent {
  WatchEventKind kind;
  FoundAdapter adapter;  // as the search heard it; gone: as it was last heard
  FoundAdapter before;   // changed: as it was heard before
  int missed = 0;        // gone: the searches in a row that missed it
};

// The fields that differ between two sightings of an adapter, of "ip", "netmask", "gateway",
// "name" and "dhcp", in this order.
std::vector<std::string> ChangedFields(const FoundAdapter& before, const FoundAdapter& after);

class WatchedAdapters {
 public:
  // Told of each reply of a search as it comes (the search's observer): a known adapter that
  // answers at its known address after the search's list is full keeps its place in Take.
  void Hear(const FoundAdapter& reply, bool listed);
  // Takes one search's adapters (in list order; more answered when `full`) and returns what
  // changed: appeared and changed adapters in list order, then the gone ones, then kSilent or
  // kFull. At most kListenedAdaptersLimit adapters are kept. A full search counts against no
  // adapter that it did not hear, as a silent one: a host that floods the search with replies
  // cannot make the real adapters gone.
  std::vector<WatchEvent> Take(const FoundAdapters& heard, bool full);

 private:
  struct Known {
    FoundAdapter adapter;
    int missed = 0;        // searches in a row that heard others but not it
    uint64_t heardIn = 0;  // the number of the last search that heard it
  };
  using Key = std::pair<std::array<uint8_t, 6>, std::string>;  // identity, address
  using Entry = std::map<Key, Known>::iterator;

  // For each adapter heard, the known one that it is, or known_.end() for a new one.
  std::vector<Entry> Match(const FoundAdapters& heard);
  std::vector<WatchEvent> TakeListed(const FoundAdapters& heard, bool searchFull);
  void Update(Entry entry, const FoundAdapter& heard, std::vector<WatchEvent>& events);
  void CountMissed(std::vector<WatchEvent>& events);

  std::map<Key, Known> known_;
  // Replies of known adapters that the search's list did not take: at most one a known adapter.
  std::map<Key, FoundAdapter> heldBack_;
  uint64_t searches_ = 0;
  bool silent_ = false;
  bool full_ = false;
};
