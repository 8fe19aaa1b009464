#include "cli/session/session.h"

#include <algorithm>

#include "cli/session/ipv4_networks.h"
#include "cli/session/report.h"
#include "cli/session/progress_line.h"
#include "cli/session/progress_link.h"
#include "net/discovery.h"

std::string RefusedSendsLine(int refused, const std::string& first) {
  if (refused == 0) return {};
  std::string line = "dunmere-cli: " + first;
  if (refused == 2) line += " (and 1 more request not sent)";
  if (refused > 2) line += " (and " + std::to_string(refused - 1) + " more requests not sent)";
  return line + "\n";
}

void Session::Out(const std::string& text) const {
  WriteText(out_, text);
}

void Session::Err(const std::string& text) const {
  WriteText(err_, text);
}

void Session::Flush() const {
  std::fflush(out_);
}

bool ReadsEveryReply(const CliOptions& options) {
  return options.listenMs || options.searchMode != SearchMode::kGroup ||
         options.command == CliCommand::kDoctor || options.command == CliCommand::kWatch;
}

ExitStatus Session::Open(EndpointConfig config) {
  if (ReadsEveryReply(options_)) config.receiveBufferBytes = kListeningReceiveBufferBytes;
  const EndpointFailure failure = platform_.openEndpoint(config);
  if (!failure.Failed()) return kDone;
  std::string why = failure.text;
  if (config.bindAddress) {
    const std::vector<LocalInterface> interfaces = platform_.interfaces();
    const bool local =
        std::any_of(interfaces.begin(), interfaces.end(),
                    [&](const LocalInterface& i) { return i.address == *config.bindAddress; });
    if (!local)
      why = "--bind " + AddressString(*config.bindAddress) +
            " is not the address of an up interface of this host";
  }
  // Without its sockets a search would only report that no adapter answered.
  return Fail(kEndpointFailed, "dunmere-cli: cannot set up the UDP endpoint: " + why);
}

void Session::Search(const std::function<bool()>& search, int64_t lastingMs) {
  const SharedAddressLink noting(sharedAddresses_);
  if (!platform_.errorIsTerminal || lastingMs < kProgressFromMs) {
    listFull_ |= search();
  } else {
    const std::string of = " of " + std::to_string((lastingMs + 999) / 1000) + " s";
    ProgressLine line(*this);
    ProgressLink progress(ActiveLink(), [&](int64_t elapsedMs) {
      line.Show("dunmere-cli: searching, " + std::to_string(elapsedMs / 1000) + of + ", " +
                std::to_string(g_link.adapterList.count) + " adapters so far");
    });
    Link* const previous = SetActiveLink(&progress);
    listFull_ |= search();
    SetActiveLink(previous);
  }
  Err(RefusedSendsLine(EndpointFailedSends(), EndpointSendFailure()));
}

void Session::Search() {
  Search(
      [this] {
        if (options_.listenMs) return ListenForAdapters(*options_.listenMs);
        SearchAdapters();
        return false;
      },
      options_.listenMs.value_or(0));
}

ExitStatus Session::OpenAndSearch() {
  if (const ExitStatus status = Open({options_.bindAddress, options_.targetAddress})) return status;
  Search();
  return kDone;
}

void Session::Collect(FoundAdapters& found, const FoundAdapters& more) {
  listFull_ |= MergeFoundAdapters(found, more);
}

ExitStatus Session::ReportFound(const FoundAdapters& adapters) const {
  Out(options_.json ? AdapterJson(adapters) : AdapterLines(adapters));
  if (listFull_) Err("dunmere-cli: " + ListFullText() + "\n");
  for (const SharedAddress& shared : sharedAddresses_.Shared())
    Err("dunmere-cli: warning: " + SharedAddressText(shared) + "\n");
  if (!adapters.empty()) return kDone;
  Err("no adapter answered (dunmere-cli doctor tells why)\n");
  return kFailed;
}

ExitStatus Session::Fail(ExitStatus status, const std::string& line) const {
  Err(line + "\n");
  if (options_.json)
    Out("{\"error\": " + JsonString(line.c_str()) + ", \"status\": " + std::to_string(status) +
        "}\n");
  return status;
}
