/*
 * Decides from a SharedAddressLog which adapter an identity or a name stands for, and words the
 * refusal when it cannot. ResolveIdentity gathers every address the identity answered at, together
 * with every identity heard at each of them. AmbiguousIdentityText and AnswersOutput turn that
 * result into an error line and a JSON list. AdaptersNamed and SameNameText do the same for a name
 * that several identities answered with.
 */
#include "cli/adapters/identity_resolution.h"

#include <algorithm>

#include "cli/adapters/found_adapters.h"
#include "cli/output/report.h"
#include "net/adapter_search.h"

namespace {

// Names in a refusal, as in the other warnings.
constexpr size_t kRefusalNameBytes = 64;
// Adapters listed in one line of a refusal by name; the rest are counted.
constexpr size_t kNamedInALine = 8;

// Joins the identities other than leftOut with commas; the result is empty when leftOut was the
// only one.
std::string IdentitiesText(const std::vector<AdapterIdentity>& identities,
                           const AdapterIdentity& leftOut) {
  std::string text;
  for (const AdapterIdentity& identity : identities)
    if (identity != leftOut) text += (text.empty() ? "" : ", ") + IdentityText(identity);
  return text;
}

}  // namespace

IdentityResolution ResolveIdentity(const SharedAddressLog& log, const AdapterIdentity& identity) {
  IdentityResolution resolution;
  const SpreadIdentity places = log.AddressesOf(identity);
  resolution.more = places.more;
  bool alone = places.ips.size() == 1 && !places.more;
  for (const std::string& ip : places.ips) {
    resolution.answers.push_back({ip, log.IdentitiesAt(ip)});
    alone = alone && resolution.answers.back().identities.size() <= 1;
  }
  // An overflowed log may have dropped a rival, so even a lone answer is not taken as found; it
  // falls to the last branch and becomes kUntold.
  if (alone && !log.Overflowed()) {
    resolution.outcome = IdentityResolution::kFound;
    resolution.ip = places.ips.front();
  } else if (!places.ips.empty() && !alone) {
    resolution.outcome = IdentityResolution::kAmbiguous;
  } else {
    // Reached with no addresses at all, or with a lone answer in an overflowed log.
    resolution.outcome = log.Overflowed() ? IdentityResolution::kUntold : IdentityResolution::kNone;
  }
  return resolution;
}

std::string AmbiguousIdentityText(const AdapterIdentity& identity,
                                  const IdentityResolution& resolution) {
  const std::string id = IdentityText(identity);
  // kNone and kUntold are worded without the addresses.
  if (resolution.outcome == IdentityResolution::kNone)
    return "no adapter with identity " + id + " answered";
  if (resolution.outcome == IdentityResolution::kUntold)
    return "more adapters answered than this run keeps apart (" +
           std::to_string(kListenedAdaptersLimit) + "): which one has the identity " + id +
           " cannot be told, and nothing was sent to any";
  std::string where;
  for (const SharedAddress& answer : resolution.answers) {
    where += (where.empty() ? "" : ", ") + answer.ip;
    // Each address names the other identities heard there, leaving out the one asked for.
    const std::string others = IdentitiesText(answer.identities, identity);
    if (!others.empty()) where += " (where " + others + " answered too)";
  }
  if (resolution.more) where += " and more";
  return "the identity " + id + " answers at " + where +
         ": another host answers in its name or at its address, so nothing was sent to either. "
         "Find the host that poses as the adapter, or give each adapter an address of its own, "
         "then name the adapter by its address";
}

OutputValue AnswersOutput(const IdentityResolution& resolution) {
  OutputValue list = ListValue();
  for (const SharedAddress& answer : resolution.answers) {
    OutputValue ids = ListValue();
    for (const AdapterIdentity& identity : answer.identities)
      ids.Add(TextValue(IdentityText(identity)));
    OutputValue record = RecordValue();
    record.AddText("ip", answer.ip).Add("ids", std::move(ids));
    list.Add(std::move(record));
  }
  return list;
}

// An identity heard at several addresses appears once, with whichever reply RepliesNamed yields
// first. The list is then sorted by identity bytes, so its order does not follow the hash map.
std::vector<FoundAdapter> AdaptersNamed(const SharedAddressLog& log, const std::string& name) {
  std::vector<FoundAdapter> named;
  for (const FoundAdapter& reply : log.RepliesNamed(name))
    if (std::none_of(named.begin(), named.end(),
                     [&](const FoundAdapter& seen) { return seen.identity == reply.identity; }))
      named.push_back(reply);
  std::sort(named.begin(), named.end(),
            [](const FoundAdapter& a, const FoundAdapter& b) { return a.identity < b.identity; });
  return named;
}

std::string SameNameText(const std::string& name, const std::vector<FoundAdapter>& named) {
  std::string list;
  // At most kNamedInALine adapters are named. For example, 11 adapters give 8 entries followed by
  // "and 3 more", after a leading count of 11.
  for (size_t i = 0; i < named.size() && i < kNamedInALine; ++i)
    list += (i ? ", " : "") + QuotedText(named[i].name, kRefusalNameBytes) + " at " + named[i].ip +
            " (" + IdentityText(named[i].identity) + ")";
  if (named.size() > kNamedInALine)
    list += " and " + std::to_string(named.size() - kNamedInALine) + " more";
  return std::to_string(named.size()) + " adapters answer with the name " +
         QuotedText(name, kRefusalNameBytes) + ": " + list +
         ". Nothing was sent: name the one meant by its identity";
}
