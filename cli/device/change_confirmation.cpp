#include "cli/device/change_confirmation.h"

#include "cli/session/ipv4_networks.h"
#include "cli/session/progress_line.h"
#include "cli/session/report.h"
#include "net/address_text.h"
#include "net/link.h"

namespace {

std::optional<std::string> AddressDifference(const char* field, const std::string& answered,
                                             const AddressOctets& given) {
  AddressOctets octets;
  if (ParseAddressText(answered.c_str(), octets.data()) && octets == given) return std::nullopt;
  return std::string(field) + " " + AddressFieldText(answered) + ", not " + AddressString(given);
}

// The search repeated until the adapter with the identity answers it, for as long as --wait
// says: its answer, or nothing.
std::optional<FoundAdapter> SearchUntilItAnswers(Session& session,
                                                 const std::array<uint8_t, 6>& identity) {
  const int waitMs = *session.Options().waitMs;
  Link& link = session.Exchanges();
  const int64_t start = link.NowMilliseconds();
  ProgressLine progress(session);
  for (;;) {
    const int64_t elapsed = link.NowMilliseconds() - start;
    progress.Show("waiting for " + IdentityText(identity) + " to answer a search: " +
                  std::to_string(elapsed / 1000) + " s of " + SecondsText(waitMs));
    for (const FoundAdapter& adapter : session.Search().adapters)
      if (adapter.identity == identity) return adapter;
    if (link.NowMilliseconds() - start >= waitMs) return std::nullopt;
  }
}

std::string AnsweredLine(const FoundAdapter& adapter) {
  return "A search finds " + IdentityText(adapter.identity) + " at " + adapter.ip + ", netmask " +
         AddressFieldText(adapter.netmask) + ", gateway " + AddressFieldText(adapter.gateway) +
         (adapter.dhcpClient ? ", a DHCP client.\n" : ", static.\n");
}

std::string ChangeObject(const AddressChange& change, const std::string& more = {}) {
  return "{\"message\": " + JsonString(change.message) +
         ", \"ip\": " + JsonString(change.ip.c_str()) + more + "}\n";
}

}  // namespace

std::vector<std::string> ChangeDifferences(const FoundAdapter& answered,
                                           const std::optional<StaticSettings>& given) {
  std::vector<std::string> differences;
  if (given) {
    for (const auto& difference : {AddressDifference("address", answered.ip, given->ip),
                                   AddressDifference("netmask", answered.netmask, given->netmask),
                                   AddressDifference("gateway", answered.gateway, given->gateway)})
      if (difference) differences.push_back(*difference);
  }
  const bool dhcpAsked = !given;
  if (answered.dhcpClient != dhcpAsked)
    differences.push_back(answered.dhcpClient ? "a DHCP client, not static"
                                              : "static, not a DHCP client");
  return differences;
}

ExitStatus ReportAddressChange(Session& session, const AddressChange& change) {
  const CliOptions& options = session.Options();
  if (!options.json)
    session.Out(std::string(change.message) + " The adapter now answers at " +
                change.ip + ".\n");
  if (!options.waitMs) {
    if (options.json) session.Out(ChangeObject(change));
    return kDone;
  }

  const std::optional<FoundAdapter> answered = SearchUntilItAnswers(session, change.identity);
  if (!answered)
    return session.Fail(kFailed, "the adapter " + IdentityText(change.identity) +
                                     " accepted the change but answered no search within " +
                                     SecondsText(*options.waitMs) +
                                     " s (it may still be restarting, or be out of reach)");
  const std::vector<std::string> differences = ChangeDifferences(*answered, change.given);
  if (!options.json) session.Out(AnsweredLine(*answered));
  if (differences.empty()) {
    if (options.json)
      session.Out(ChangeObject(change, ", \"answered\": " + AdapterObject(*answered)));
    return kDone;
  }
  std::string line = "the adapter answers with other settings than asked: ";
  for (const std::string& difference : differences)
    line += (&difference == &differences.front() ? "" : "; ") + difference;
  return session.Fail(kFailed, line);
}
