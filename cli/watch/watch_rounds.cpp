/*
 * Tracks adapters across searches in an ordered map keyed by identity and address, and turns each
 * search into events. During a search, Hear collects replies of known adapters that the full list
 * left out. Take then merges those replies in, and TakeListed numbers the search, matches heard
 * adapters to known ones, updates or adds them, counts misses, and gives silent or full once per
 * run. Comparing heardIn to searches_ tells which entries the current search has already claimed.
 */
#include "cli/watch/watch_rounds.h"

#include <unordered_set>

#include "net/adapter_search.h"

std::vector<std::string> ChangedFields(const FoundAdapter& before, const FoundAdapter& after) {
  std::vector<std::string> fields;
  // The order of these checks fixes the order of the field names.
  if (before.ip != after.ip) fields.push_back("ip");
  if (before.netmask != after.netmask) fields.push_back("netmask");
  if (before.gateway != after.gateway) fields.push_back("gateway");
  if (before.name != after.name) fields.push_back("name");
  if (before.dhcpClient != after.dhcpClient) fields.push_back("dhcp");
  return fields;
}

// First each adapter heard at the identity and address of a known one; then each other one to
// a known adapter of its identity that this search has not heard (it moved).
std::vector<WatchedAdapters::Entry> WatchedAdapters::Match(const FoundAdapters& heard) {
  // known_.end() stands for a new adapter.
  std::vector<Entry> matches(heard.size(), known_.end());
  for (size_t i = 0; i < heard.size(); ++i) {
    // Exact matches come first, so an adapter that kept its address is never claimed by a moved
    // one with the same identity.
    const Entry same = known_.find({heard[i].identity, heard[i].ip});
    if (same == known_.end()) continue;
    matches[i] = same;
    // Marking heardIn keeps the second pass from claiming this entry again.
    same->second.heardIn = searches_;
  }
  for (size_t i = 0; i < heard.size(); ++i) {
    if (matches[i] != known_.end()) continue;
    // The empty string sorts before every address, so this starts at the first entry of that
    // identity.
    for (Entry moved = known_.lower_bound({heard[i].identity, ""});
         moved != known_.end() && moved->first.first == heard[i].identity; ++moved) {
      // With A@x and A@y known and A@y and A@z heard, the first pass claims A@y, and here A@z
      // takes A@x.
      if (moved->second.heardIn == searches_) continue;
      matches[i] = moved;
      moved->second.heardIn = searches_;
      break;
    }
  }
  return matches;
}

void WatchedAdapters::Update(Entry entry, const FoundAdapter& heard,
                             std::vector<WatchEvent>& events) {
  Known& known = entry->second;
  // An event is added only when a field differs, but missed is reset either way.
  if (!ChangedFields(known.adapter, heard).empty())
    events.push_back({WatchEventKind::kChanged, heard, known.adapter, 0});
  known.adapter = heard;
  known.missed = 0;
  if (entry->first.second == heard.ip) return;
  // The key must follow the new address. extract and insert rekey the node without copying Known,
  // and iterators to other entries stay valid.
  auto node = known_.extract(entry);
  node.key().second = heard.ip;
  known_.insert(std::move(node));
}

void WatchedAdapters::CountMissed(std::vector<WatchEvent>& events) {
  for (Entry entry = known_.begin(); entry != known_.end();) {
    Known& known = entry->second;
    // missed is increased only for entries this search did not hear. An entry is gone when missed
    // reaches kMissedSearchesForGone: 1, 2, then gone at 3.
    if (known.heardIn == searches_ || ++known.missed < kMissedSearchesForGone) {
      ++entry;
      continue;
    }
    events.push_back({WatchEventKind::kGone, known.adapter, {}, known.missed});
    // erase returns the next entry, so the loop goes on from there.
    entry = known_.erase(entry);
  }
}

void WatchedAdapters::Hear(const FoundAdapter& reply, bool listed) {
  // Listed replies reach Take through the list. Only the first unlisted reply for each known key
  // is held, so heldBack_ never outgrows known_.
  if (listed) return;
  const Key key{reply.identity, reply.ip};
  if (known_.count(key)) heldBack_.emplace(key, reply);
}

std::vector<WatchEvent> WatchedAdapters::Take(const FoundAdapters& heard, bool full) {
  std::map<Key, FoundAdapter> heldBack;
  // The swap empties heldBack_ for the next search, whatever happens below.
  heldBack.swap(heldBack_);
  if (!full || heldBack.empty()) return TakeListed(heard, full);
  // The list was full before these known adapters answered: they keep their place.
  FoundAdapters all = heard;
  std::unordered_set<std::string> listed;
  for (const FoundAdapter& adapter : heard) listed.insert(adapter.ip);
  // A held reply is added only if its address is not yet in the list, in key order.
  for (const auto& held : heldBack)
    if (listed.insert(held.second.ip).second) all.push_back(held.second);
  return TakeListed(all, full);
}

std::vector<WatchEvent> WatchedAdapters::TakeListed(const FoundAdapters& heard, bool searchFull) {
  // The number is raised first, so heardIn set during this search equals searches_.
  ++searches_;
  std::vector<WatchEvent> events;
  if (heard.empty()) {
    // A silent search skips CountMissed, so no adapter's missed count moves.
    if (!silent_) events.push_back({WatchEventKind::kSilent, {}, {}, 0});
    silent_ = true;
    return events;
  }
  silent_ = false;
  bool full = searchFull;
  const std::vector<Entry> matches = Match(heard);
  for (size_t i = 0; i < heard.size(); ++i) {
    if (matches[i] != known_.end()) {
      Update(matches[i], heard[i], events);
    } else if (known_.size() < kListenedAdaptersLimit) {
      known_.insert({{heard[i].identity, heard[i].ip}, {heard[i], 0, searches_}});
      events.push_back({WatchEventKind::kAppeared, heard[i], {}, 0});
    } else {
      full = true;
    }
  }
  // A search whose list was full may have missed any adapter, as a silent one: it counts against
  // none.
  if (!searchFull) CountMissed(events);
  // kFull is given only when a search turns full after one that was not.
  if (full && !full_) events.push_back({WatchEventKind::kFull, {}, {}, 0});
  full_ = full;
  return events;
}
