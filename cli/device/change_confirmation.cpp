#include "cli/device/change_confirmation.h"

#include "cli/command_line/seconds.h"
#include "cli/output/records.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/progress/progress_line.h"
#include "cli/output/report.h"
#include "net/adapter_search.h"
#include "net/address_text.h"
#include "net/link.h"

namespace {

std::optional<std::string> AddressDifference(const char* field, const std::string& answered,
                                             const AddressOctets& given) {
  AddressOctets octets;
  if (ParseAddressText(answered.c_str(), octets.data()) && octets == given) return std::nullopt;
  return std::string(field) + " " + AddressFieldText(answered) + ", not " + AddressString(given);
}

// The identity's replies in one search, one per address: far fewer than a flood could give.
constexpr size_t kAnswersKept = 16;

// One search as the options ask, and the replies of the identity in it, one per address.
std::vector<FoundAdapter> AnswersOf(Session& session, const AdapterIdentity& identity) {
  const CliOptions& options = session.Options();
  const Listening listening = SearchListening(options);
  std::vector<FoundAdapter> answers;
  const auto note = [&](const FoundAdapter& reply) {
    if (reply.identity != identity || answers.size() == kAnswersKept) return;
    for (const FoundAdapter& answer : answers)
      if (answer.ip == reply.ip) return;
    answers.push_back(reply);
    answers.back().localAddress = session.LocalAddress();
  };
  session.Search(
      [&](Link& link, const ReplyObserver& observe) {
        return SearchForAdapters(link, session.ClientTag(), listening,
                                 [&](const FoundAdapter& reply, bool listed) {
                                   observe(reply, listed);
                                   note(reply);
                                 });
      },
      listening.listenMs);
  return answers;
}

// The search repeated until the adapter with the identity answers it, for as long as --wait
// says: its replies in the search it answered, one per address, or none.
std::vector<FoundAdapter> SearchUntilItAnswers(Session& session, const AdapterIdentity& identity) {
  const int waitMs = *session.Options().waitMs;
  Link& link = session.LinkStack();
  const int64_t start = link.NowMilliseconds();
  ProgressLine progress(session.Errors());
  for (;;) {
    const int64_t elapsed = link.NowMilliseconds() - start;
    progress.Show("waiting for " + IdentityText(identity) + " to answer a search: " +
                  std::to_string(elapsed / 1000) + " s of " + SecondsText(waitMs));
    std::vector<FoundAdapter> answers = AnswersOf(session, identity);
    if (!answers.empty() || link.NowMilliseconds() - start >= waitMs) return answers;
  }
}

std::string AnsweredLine(const FoundAdapter& adapter) {
  return "A search finds " + IdentityText(adapter.identity) + " at " + adapter.ip + ", netmask " +
         AddressFieldText(adapter.netmask) + ", gateway " + AddressFieldText(adapter.gateway) +
         (adapter.dhcpClient ? ", a DHCP client.\n" : ", static.\n");
}

// What the adapter's reply said, not yet what a search finds: --wait may find it elsewhere.
std::string AcceptedLine(const AddressChange& change) {
  return std::string(change.message) +
         (change.given ? " The adapter accepted the static address " + change.ip + ".\n"
                       : " The adapter reported " + change.ip + " as its address from DHCP.\n");
}

std::string ChangeObject(const AddressChange& change, const FoundAdapter* answered = nullptr) {
  return Rendered(AddressChangeOutput(change.message, change.ip, answered), true);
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
  if (!options.json) session.Out(AcceptedLine(change));
  if (!options.waitMs) {
    if (options.json) session.Out(ChangeObject(change));
    return kDone;
  }

  // After the change the adapter answers elsewhere: a search sent to its old address would not
  // hear it.
  if (options.targetAddress) {
    EndpointConfig config{options.bindAddress, std::nullopt};
    AddressOctets moved;
    if (ParseAddressText(change.ip.c_str(), moved.data())) config.targetAddress = moved;
    if (const ExitStatus status = session.Open(config)) return status;
  }
  const std::vector<FoundAdapter> answers = SearchUntilItAnswers(session, change.identity);
  if (answers.empty())
    return session.Fail(FailureKind::kNetwork,
                        "the adapter " + IdentityText(change.identity) +
                            " accepted the change but answered no search within " +
                            SecondsText(*options.waitMs) +
                            " s (it may still be restarting, or be out of reach)");
  // The adapter is at one address; where its identity answers at several, one of them is another
  // host's claim, and what answered there tells nothing.
  if (answers.size() > 1) {
    std::string ips;
    for (const FoundAdapter& answer : answers) ips += (ips.empty() ? "" : ", ") + answer.ip;
    // Past the addresses kept, more may have answered.
    const std::string count =
        std::to_string(answers.size()) +
        (answers.size() == kAnswersKept ? " addresses or more" : " addresses");
    return session.Fail(FailureKind::kRefused,
                        "the change is not confirmed: the identity " +
                            IdentityText(change.identity) + " answered one search at " + count +
                            " (" + ips + "), so another host answers in its name");
  }
  const FoundAdapter& answered = answers.front();
  const std::vector<std::string> differences = ChangeDifferences(answered, change.given);
  if (!options.json) session.Out(AnsweredLine(answered));
  if (differences.empty()) {
    if (options.json) session.Out(ChangeObject(change, &answered));
    return kDone;
  }
  std::string line = "the adapter answers with other settings than asked: ";
  for (const std::string& difference : differences)
    line += (&difference == &differences.front() ? "" : "; ") + difference;
  return session.Fail(FailureKind::kRefused, line);
}
