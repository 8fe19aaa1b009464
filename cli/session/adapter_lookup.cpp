#include "cli/session/adapter_lookup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/session/found_adapters.h"
#include "net/discovery.h"

namespace {

std::array<uint8_t, 6> IdentityOf(const AdapterRecord& record) {
  std::array<uint8_t, 6> identity;
  std::copy(record.deviceTag, record.deviceTag + identity.size(), identity.begin());
  return identity;
}

// Why no listed adapter has the identity: none answered, or it answered at an address where
// another adapter answered first.
std::string NotListed(const Session& session, const std::array<uint8_t, 6>& identity) {
  const std::string text = IdentityText(identity);
  const std::string ip = session.SharedAddresses().AddressAnsweredSecond(identity);
  const AdapterRecord* listed = ip.empty() ? nullptr : FindAdapterByAddress(ip.c_str());
  if (!listed) return "no adapter with identity " + text + " answered";
  return "the adapter " + text + " answers at " + ip + ", where " +
         IdentityText(IdentityOf(*listed)) +
         " answered first: a search lists only that one, and commands reach only it. Give each "
         "adapter an address of its own.";
}

// The records whose DeviceTag starts with the identity, in list order.
std::vector<const AdapterRecord*> FindAdaptersByIdentity(const std::array<uint8_t, 6>& identity) {
  std::vector<const AdapterRecord*> found;
  ForEachRecord(g_link.adapterList, [&](const AdapterRecord& record) {
    if (IdentityOf(record) == identity) found.push_back(&record);
  });
  return found;
}

// Several adapters with one identity (a copied configuration, or a host posing as adapters): the
// first few addresses, so that the line stays a line.
std::string SameIdentity(const std::vector<const AdapterRecord*>& found,
                         const std::array<uint8_t, 6>& identity) {
  constexpr size_t kNamed = 3;
  std::string addresses;
  for (size_t i = 0; i < found.size() && i < kNamed; ++i)
    addresses += (i == 0 ? "" : ", ") + std::string(found[i]->ip);
  if (found.size() > kNamed) addresses += ", ...";
  return std::to_string(found.size()) + " adapters answer with identity " + IdentityText(identity) +
         ", at " + addresses + ": name the one meant by its address";
}

// The address of the adapter that the options name, or the failure's status after saying why.
ExitStatus FindNamedAdapter(Session& session, std::string& ip) {
  const CliOptions& options = session.Options();
  if (!options.identity) {
    if (!FindAdapterByAddress(options.address.c_str()))
      return session.Fail(kFailed, "no adapter at " + options.address);
    ip = options.address;
    return kDone;
  }
  const std::vector<const AdapterRecord*> found = FindAdaptersByIdentity(*options.identity);
  if (found.empty()) return session.Fail(kFailed, NotListed(session, *options.identity));
  if (found.size() > 1) return session.Fail(kFailed, SameIdentity(found, *options.identity));
  ip = found.front()->ip;
  return kDone;
}

}  // namespace

ExitStatus SelectAdapter(Session& session) {
  if (const ExitStatus status = session.OpenAndSearch()) return status;
  std::string ip;
  if (const ExitStatus status = FindNamedAdapter(session, ip)) return status;
  // Another adapter answers there too: the command reaches the one listed, which may not be the
  // one meant.
  for (const SharedAddress& shared : session.SharedAddresses().Shared())
    if (shared.ip == ip) session.Err("dunmere-cli: warning: " + SharedAddressText(shared) + "\n");
  CopyText(g_link.workingAddress, ip.c_str());
  return kDone;
}
