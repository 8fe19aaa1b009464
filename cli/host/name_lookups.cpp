/*
 * Resolves several names at once, one detached thread each, and waits at most waitMs; any lookup
 * not done by then leaves an empty answer. The waiting side and each thread share one heap-held
 * SharedLookups counted by holders, so a lookup that outlasts the wait still writes into live
 * memory.
 */
#include "cli/host/name_lookups.h"

#include <atomic>

#include "cli/host/share_reach.h"
#include "net/real_time.h"

namespace {

constexpr int kLookPauseMs = 10;

// What the waiting side and every lookup share: freed by whichever lets go of it last, since a
// lookup may outlast the wait.
struct SharedLookups {
  struct Lookup {
    std::string name;
    std::vector<AddressOctets> addresses;
    std::atomic<bool> done{false};
  };
  NameLookup lookUp = nullptr;
  std::vector<Lookup> lookups;
  // One hold for the waiting side, plus one per started thread.
  std::atomic<int> holders{1};

  void LetGo() {
    if (holders.fetch_sub(1) == 1) delete this;
  }
};

struct LookupStart {
  SharedLookups* shared;
  size_t index;
};

void RunLookup(void* argument) {
  const LookupStart start = *static_cast<LookupStart*>(argument);
  delete static_cast<LookupStart*>(argument);
  SharedLookups::Lookup& lookup = start.shared->lookups[start.index];
  // The addresses are written before done is stored, so a waiter that loads done as true also sees
  // them.
  lookup.addresses = start.shared->lookUp(lookup.name.c_str());
  lookup.done.store(true);
  start.shared->LetGo();
}

}  // namespace

NameAnswers LookUpAllWithin(const std::vector<std::string>& names, NameLookup lookUp, int waitMs) {
  SharedLookups* shared = new SharedLookups;
  shared->lookUp = lookUp;
  shared->lookups = std::vector<SharedLookups::Lookup>(names.size());
  for (size_t i = 0; i < names.size(); ++i) shared->lookups[i].name = names[i];
  for (size_t i = 0; i < names.size(); ++i) {
    shared->holders.fetch_add(1);
    LookupStart* start = new LookupStart{shared, i};
    // A thread that did not start gives back its hold; its lookup never finishes, so the wait runs
    // the full waitMs and its answer stays empty.
    if (StartDetachedThread(RunLookup, start)) continue;
    delete start;
    shared->holders.fetch_sub(1);
  }
  const int64_t deadline = MonotonicMilliseconds() + waitMs;
  const auto allDone = [&] {
    for (const SharedLookups::Lookup& lookup : shared->lookups)
      if (!lookup.done.load()) return false;
    return true;
  };
  while (!allDone() && MonotonicMilliseconds() < deadline) PauseMilliseconds(kLookPauseMs);
  NameAnswers answers(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    if (shared->lookups[i].done.load()) answers[i] = shared->lookups[i].addresses;
  // The answers are already copied, so a thread may free shared after this.
  shared->LetGo();
  return answers;
}

NameAnswers ResolveComputerNames(const std::vector<std::string>& names, int waitMs) {
  return LookUpAllWithin(names, ResolveComputerName, waitMs);
}
