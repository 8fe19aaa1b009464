#include "cli/session/adapter_lookup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/adapters/found_adapters.h"
#include "cli/adapters/identity_resolution.h"
#include "cli/output/records.h"
#include "cli/output/report.h"

namespace {

const FoundAdapter* FindByAddress(const FoundAdapters& found, const std::string& ip) {
  const auto at = std::find_if(found.begin(), found.end(),
                               [&](const FoundAdapter& adapter) { return adapter.ip == ip; });
  return at == found.end() ? nullptr : &*at;
}

// No adapter at the address: one that was there may have moved (dhcp, static), and its identity
// finds it wherever it answers now.
ExitStatus NoneAt(const Session& session, const std::string& ip) {
  const std::vector<AdapterIdentity> heard = session.SharedAddresses().IdentitiesAt(ip);
  const std::string identity =
      heard.empty() ? std::string("its identity (dunmere-cli search lists each adapter's)")
                    : IdentityText(heard.front());
  return session.Fail(FailureKind::kNotFound, "no adapter at " + ip,
                      "an adapter that was there may have moved (after dhcp or static): give " +
                          identity +
                          " instead of the address, which finds it wherever it "
                          "answers now",
                      RecordValue());
}

// The adapter of the identity, when the search heard it at one address and nothing else there;
// else the refusal, before anything is sent to either.
ExitStatus FindByIdentity(Session& session, const FoundAdapters& found,
                          const AdapterIdentity& identity, FoundAdapter& named) {
  const IdentityResolution resolution = ResolveIdentity(session.SharedAddresses(), identity);
  const FoundAdapter* listed = resolution.outcome == IdentityResolution::kFound
                                   ? FindByAddress(found, resolution.ip)
                                   : nullptr;
  if (listed && listed->identity == identity) {
    named = *listed;
    return kDone;
  }
  OutputValue fields = RecordValue();
  if (!resolution.answers.empty()) fields.Add("answers", AnswersOutput(resolution));
  const FailureKind kind =
      resolution.answers.empty() ? FailureKind::kNotFound : FailureKind::kRefused;
  return session.Fail(kind, AmbiguousIdentityText(identity, resolution), "", std::move(fields));
}

// The adapter of the name, when one identity answered with it.
ExitStatus FindByName(Session& session, const FoundAdapters& found, const std::string& name,
                      FoundAdapter& named) {
  const std::vector<FoundAdapter> same = AdaptersNamed(session.SharedAddresses(), name);
  if (same.empty())
    return session.Fail(FailureKind::kNotFound, "no adapter named " + QuotedText(name) + " answered");
  if (same.size() > 1) {
    OutputValue adapters = ListValue();
    for (const FoundAdapter& adapter : same) adapters.Add(AdapterOutput(adapter));
    OutputValue fields = RecordValue();
    fields.Add("adapters", std::move(adapters));
    return session.Fail(FailureKind::kRefused, SameNameText(name, same), "", std::move(fields));
  }
  return FindByIdentity(session, found, same.front().identity, named);
}

// The adapter that the options name, or the failure's status after saying why.
ExitStatus FindNamedAdapter(Session& session, const FoundAdapters& found, FoundAdapter& named) {
  const CliOptions& options = session.Options();
  if (options.identity) return FindByIdentity(session, found, *options.identity, named);
  if (!options.name.empty()) return FindByName(session, found, options.name, named);
  const FoundAdapter* adapter = FindByAddress(found, options.address);
  if (!adapter) return NoneAt(session, options.address);
  named = *adapter;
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
