#include "cli/session/session.h"

#include <algorithm>
#include <utility>

#include "cli/command_line/command_table.h"
#include "cli/output/records.h"
#include "cli/session/ipv4_networks.h"
#include "cli/session/progress_line.h"
#include "cli/session/progress_link.h"
#include "cli/session/report.h"
#include "cli/session/unicast_replies.h"
#include "net/address_text.h"
#include "net/client_tag.h"
#include "net/protocol.h"

namespace {

constexpr const char kPrefix[] = "dunmere-cli: ";

// What the port's lock records of this run, for the runs that wait for it.
std::string CommandText(CliCommand command) {
  std::string text = "dunmere-cli";
  if (const CommandSpec* spec = FindCommand(command)) (text += " ") += spec->name;
  return text;
}

std::string HolderText(const PortLockAttempt& attempt) {
  return attempt.holder.empty() ? "another run of dunmere-cli" : EscapedText(attempt.holder);
}

const std::string kPortText = "UDP port " + std::to_string(kAdapterPort);

}  // namespace

// Once a stop is asked for, nothing more is sent and the clock reads a day later.
class Session::StopLayer : public LinkLayer {
 public:
  StopLayer(Link& below, bool (*stopRequested)()) : LinkLayer(below), stopped_(stopRequested) {}

  void Send(const uint8_t* bytes, int count) override {
    if (!stopped_()) below_.Send(bytes, count);
  }
  void Pause(int milliseconds) override {
    if (!stopped_()) below_.Pause(milliseconds);
  }
  int64_t NowMilliseconds() override {
    return below_.NowMilliseconds() + (stopped_() ? kDayMs : 0);
  }

 private:
  static constexpr int64_t kDayMs = 24 * 3600 * 1000;
  bool (*stopped_)();
};

std::string RefusedSendsLine(int refused, const std::string& first) {
  if (refused == 0) return {};
  std::string line = kPrefix + first;
  if (refused == 2) line += " (and 1 more request not sent)";
  if (refused > 2) line += " (and " + std::to_string(refused - 1) + " more requests not sent)";
  return line + "\n";
}

Session::Session(const CliOptions& options, const CliPlatform& platform, std::FILE* out,
                 std::FILE* err)
    : options_(options), platform_(platform), out_(out), err_(err) {}

Session::~Session() {
  Close();
}

void Session::Out(const std::string& text) const {
  WriteText(out_, text);
}

void Session::Err(const std::string& text) const {
  // Where both streams go to one file or pipe, what the output holds comes first.
  if (!text.empty()) std::fflush(out_);
  WriteText(err_, text);
}

void Session::Flush() const {
  std::fflush(out_);
}

bool ReadsEveryReply(const CliOptions& options) {
  return options.listenMs || options.searchMode != SearchMode::kGroup ||
         options.command == CliCommand::kDoctor || options.command == CliCommand::kWatch;
}

EndpointFailure Session::TakePort() {
  if (portTaken_ || !platform_.tryLockPort) return {};
  Link& link = Exchanges();
  const int64_t start = link.NowMilliseconds();
  std::string told;  // the holder that the terminal was told of last
  for (;;) {
    const PortLockAttempt attempt = platform_.tryLockPort(CommandText(options_.command).c_str());
    if (attempt.outcome == PortLockAttempt::kTaken) {
      portTaken_ = true;
      return {};
    }
    if (attempt.outcome == PortLockAttempt::kUnusable) {
      if (!lockWarned_)
        Err(kPrefix + std::string("warning: runs of dunmere-cli do not take turns at ") +
            kPortText + ": " + EscapedText(attempt.why) + "\n");
      lockWarned_ = true;
      return {};
    }
    const std::string holder = HolderText(attempt);
    if (Stopped()) return {EndpointStep::kBindPort, 0, "stopped while waiting for " + holder};
    if (!stopRequested_ && link.NowMilliseconds() - start >= kPortWaitMs)
      return {EndpointStep::kBindPort, 0,
              holder + " has held " + kPortText + " for all of " +
                  std::to_string(kPortWaitMs / 1000) +
                  " s that this run waits (runs of dunmere-cli take turns at it)"};
    if (platform_.errorIsTerminal && holder != told)
      Err(kPrefix + std::string("waiting for ") + holder + ", which holds " + kPortText + "\n");
    told = holder;
    link.Pause(kPortLookMs);
  }
}

EndpointFailure Session::OpenQuietly(EndpointConfig config) {
  if (EndpointFailure waited = TakePort(); waited.Failed()) return waited;
  if (ReadsEveryReply(options_)) config.receiveBufferBytes = kListeningReceiveBufferBytes;
  EndpointFailure failure = platform_.openEndpoint(config);
  endpointOpen_ = true;
  clientTag_ = CurrentClientTag();
  char local[kAddressTextSize];
  FormatAddressText(clientTag_.data() + 6, local);  // the tag's last four bytes: this host's
  localAddress_ = local;
  if (failure.step == EndpointStep::kBindPort && platform_.portHolders) {
    const std::string holders = platform_.portHolders();
    if (!holders.empty()) failure.text += " (held by " + EscapedText(holders) + ")";
  }
  return failure;
}

void Session::Close() {
  if (endpointOpen_ && platform_.closeEndpoint) platform_.closeEndpoint();
  endpointOpen_ = false;
  if (portTaken_ && platform_.unlockPort) platform_.unlockPort();
  portTaken_ = false;
}

ExitStatus Session::Open(EndpointConfig config) {
  const EndpointFailure failure = OpenQuietly(config);
  if (!failure.Failed()) return kDone;
  if (Stopped()) return kFailed;  // the run ends as its stop says
  // Without the group the replies to this host's address are still heard, and where the
  // requests do not go to the group they are all there are.
  if (failure.step == EndpointStep::kJoinGroup &&
      (config.targetAddress || options_.searchMode == SearchMode::kSweep)) {
    Err(kPrefix + std::string("warning: ") + failure.text +
        "; only the replies sent to this host's address are heard\n");
    return kDone;
  }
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
  return Fail(kEndpointFailed, "cannot set up the UDP endpoint: " + why);
}

Link& Session::Exchanges() {
  if (stop_) return *stop_;
  return ActiveLink();
}

void Session::StopWhenAsked(bool (*stopRequested)()) {
  stopRequested_ = stopRequested;
  stop_ = std::make_unique<StopLayer>(ActiveLink(), stopRequested);
}

SearchOutcome Session::Search(const SearchRun& run, int64_t lastingMs) {
  SearchOutcome outcome = SearchQuietly(run, lastingMs);
  Err(RefusedSendsLine(EndpointFailedSends(), EndpointSendFailure()));
  return outcome;
}

SearchOutcome Session::SearchQuietly(const SearchRun& run, int64_t lastingMs) {
  size_t listed = 0;
  const ReplyObserver observe = [&](const FoundAdapter& reply, bool isListed) {
    sharedAddresses_.Take(reply);
    listed += isListed;
  };
  SearchOutcome outcome;
  UnicastRepliesLayer hostReplies(Exchanges());
  if (!platform_.errorIsTerminal || lastingMs < kProgressFromMs) {
    outcome = run(hostReplies, observe);
  } else {
    const std::string of = " of " + std::to_string((lastingMs + 999) / 1000) + " s";
    ProgressLine line(*this);
    ProgressLink progress(hostReplies, [&](int64_t elapsedMs) {
      line.Show(kPrefix + std::string("searching, ") + std::to_string(elapsedMs / 1000) + of +
                ", " + std::to_string(listed) + " adapters so far");
    });
    outcome = run(progress, observe);
  }
  listFull_ |= outcome.full;
  for (FoundAdapter& adapter : outcome.adapters) adapter.localAddress = localAddress_;
  return outcome;
}

SearchOutcome Session::Search() {
  const Listening listening =
      options_.listenMs ? Listening::For(*options_.listenMs) : Listening::WindowPolls();
  return Search(
      [&](Link& link, const ReplyObserver& observe) {
        return SearchForAdapters(link, clientTag_, listening, observe);
      },
      options_.listenMs.value_or(0));
}

ExitStatus Session::OpenAndSearch(FoundAdapters& found) {
  if (const ExitStatus status = Open({options_.bindAddress, options_.targetAddress})) return status;
  found = Search().adapters;
  return kDone;
}

void Session::Collect(FoundAdapters& found, const SearchOutcome& more) {
  listFull_ |= MergeFoundAdapters(found, more.adapters);
}

ExitStatus Session::ReportFound(const FoundAdapters& adapters) const {
  Out(Rendered(AdaptersOutput(adapters), options_.json));
  if (listFull_) Err(kPrefix + ListFullText() + "\n");
  for (const std::string& warning : sharedAddresses_.Warnings())
    Err(kPrefix + std::string("warning: ") + warning + "\n");
  if (!adapters.empty()) return kDone;
  if (platform_.portHolders) {
    const std::string holders = platform_.portHolders();
    if (!holders.empty())
      Err(kPrefix + kPortText + " is also held by " + EscapedText(holders) +
          ": replies to this host's address reach only one of them\n");
  }
  Err("no adapter answered (dunmere-cli doctor tells why)\n");
  return kFailed;
}

ExitStatus Session::Fail(ExitStatus status, const std::string& line) const {
  return Fail(status, line, "", RecordValue());
}

ExitStatus Session::Fail(ExitStatus status, const std::string& line, const std::string& advice,
                         OutputValue jsonFields) const {
  const std::string message = kPrefix + line;
  Err(message + "\n");
  if (!advice.empty()) Err(kPrefix + advice + "\n");
  if (options_.json)
    Out(Rendered(ErrorOutput(message, status, std::move(jsonFields)), true));
  return status;
}
