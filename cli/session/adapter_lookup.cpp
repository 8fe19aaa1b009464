#include "cli/session/adapter_lookup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "cli/output/report.h"

namespace {

const FoundAdapter* FindByAddress(const FoundAdapters& found, const std::string& ip) {
  const auto at = std::find_if(found.begin(), found.end(),
                               [&](const FoundAdapter& adapter) { return adapter.ip == ip; });
  return at == found.end() ? nullptr : &*at;
}

// Why no listed adapter has the identity: none answered, or it answered at an address where
// another adapter answered first.
std::string NotListed(const Session& session, const FoundAdapters& found,
                      const AdapterIdentity& identity) {
  const std::string text = IdentityText(identity);
  const std::string ip = session.SharedAddresses().AddressAnsweredSecond(identity);
  const FoundAdapter* listed = ip.empty() ? nullptr : FindByAddress(found, ip);
  if (!listed) return "no adapter with identity " + text + " answered";
  return "the adapter " + text + " answers at " + ip + ", where " + IdentityText(listed->identity) +
         " answered first: a search lists only that one, and commands reach only it. Give each "
         "adapter an address of its own.";
}

// Several adapters with one identity (a copied configuration, or a host posing as adapters): the
// first few addresses, so that the line stays a line.
std::string SameIdentity(const std::vector<const FoundAdapter*>& same,
                         const AdapterIdentity& identity) {
  constexpr size_t kNamed = 3;
  std::string addresses;
  for (size_t i = 0; i < same.size() && i < kNamed; ++i)
    addresses += (i == 0 ? "" : ", ") + same[i]->ip;
  if (same.size() > kNamed) addresses += ", ...";
  return std::to_string(same.size()) + " adapters answer with identity " + IdentityText(identity) +
         ", at " + addresses + ": name the one meant by its address";
}

// The adapter that the options name, or the failure's status after saying why.
ExitStatus FindNamedAdapter(Session& session, const FoundAdapters& found, FoundAdapter& named) {
  const CliOptions& options = session.Options();
  if (!options.identity) {
    const FoundAdapter* adapter = FindByAddress(found, options.address);
    if (!adapter) return session.Fail(FailureKind::kNotFound, "no adapter at " + options.address);
    named = *adapter;
    return kDone;
  }
  std::vector<const FoundAdapter*> same;
  for (const FoundAdapter& adapter : found)
    if (adapter.identity == *options.identity) same.push_back(&adapter);
  if (same.empty())
    return session.Fail(FailureKind::kNotFound, NotListed(session, found, *options.identity));
  if (same.size() > 1)
    return session.Fail(FailureKind::kRefused, SameIdentity(same, *options.identity));
  named = *same.front();
  return kDone;
}

}  // namespace

ExitStatus SelectAdapter(Session& session, SelectedAdapter& selected) {
  if (const ExitStatus status = session.OpenAndSearch(selected.found)) return status;
  // The adapter meant may be among those past the list's cap.
  if (session.ListCut()) session.Err("dunmere-cli: " + ListFullText() + "\n");
  if (const ExitStatus status = FindNamedAdapter(session, selected.found, selected.adapter))
    return status;
  // Another adapter answers there too, another host answers in its name, or its identity answers
  // elsewhere too: the command reaches the one listed, which may not be the one meant.
  for (const std::string& warning : session.SharedAddresses().WarningsOn(selected.adapter))
    session.Err("dunmere-cli: warning: " + warning + "\n");
  return kDone;
}
