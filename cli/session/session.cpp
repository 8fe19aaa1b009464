/*
 * Holds one command's run: the endpoint, the port's turn and the link stack that exchanges go
 * through. Open first takes the host-wide port lock through TakePort, which yields to waiting
 * runs, waits, or passes a holder without the port, and then opens the endpoint. Search runs an
 * exchange over BottomLink, wrapped in a ClaimedAddressFilter and, on a terminal, a ProgressLink.
 * It notes shared addresses and stamps each adapter with the local address. ReportFound and Fail
 * write results to both streams, and Close, also run by the destructor, gives the lock back. A
 * stop function set by StopWhenAsked makes BottomLink stop sending and stop pausing, and moves its
 * clock a day ahead.
 */
#include "cli/session/session.h"

#include <algorithm>
#include <utility>

#include "cli/adapters/address_claims.h"
#include "cli/output/records.h"
#include "cli/session/claimed_address_filter.h"
#include "cli/ipv4/ipv4_networks.h"
#include "cli/progress/progress_line.h"
#include "cli/progress/progress_link.h"
#include "cli/output/report.h"
#include "net/address_text.h"
#include "net/protocol.h"

namespace {

constexpr const char kPrefix[] = "dunmere-cli: ";

// An empty holder means the system did not name one. A named holder is escaped before it goes into
// a message.
std::string HolderText(const PortLockAttempt& attempt) {
  return attempt.holder.empty() ? "another program" : EscapedText(attempt.holder);
}

const std::string kPortText = "UDP port " + std::to_string(kAdapterPort);

// Where no route leads to the group: the searches that join it on an interface of their own, or
// send to an address, still work.
constexpr char kJoinAdvice[] =
    "try --broadcast (search, watch), --target ADDR or --bind ADDR; dunmere-cli doctor tells why";

}  // namespace

// The bottom of the link stack: the endpoint while one is open; else nothing leaves, nothing is
// heard, and time is the platform's. Once a stop is asked for, nothing more is sent and the
// clock reads a day later.
class Session::BottomLink : public Link {
 public:
  // Reads session_.endpoint_ on every call, so a reopened endpoint is used without rebuilding the
  // link stack.
  explicit BottomLink(const Session& session) : session_(session) {}

  void Send(const uint8_t* bytes, int count) override {
    if (session_.endpoint_ && !session_.Stopped()) session_.endpoint_->Send(bytes, count);
  }
  // With no endpoint open, the 10 ms pause keeps a caller's poll loop from spinning. Once stopped,
  // Pause returns at once.
  PollResult Poll(ReceiveArea& area) override {
    if (session_.endpoint_) return session_.endpoint_->Poll(area);
    Pause(10);
    return {PollOutcome::kNoDatagram, 0};
  }
  void Pause(int milliseconds) override {
    if (session_.Stopped()) return;
    if (session_.endpoint_)
      session_.endpoint_->Pause(milliseconds);
    else
      session_.platform_.endpoint.pause(milliseconds);
  }
  // Adding a day makes every deadline that was computed earlier pass at once. Example: a search
  // started at 1000 ms that listens for 5000 ms reads at least 86,401,000 after the stop, which is
  // past 6000.
  int64_t NowMilliseconds() override {
    const int64_t now = session_.endpoint_ ? session_.endpoint_->NowMilliseconds()
                                           : session_.platform_.endpoint.now();
    return now + (session_.Stopped() ? kDayMs : 0);
  }

 private:
  static constexpr int64_t kDayMs = 24 * 3600 * 1000;
  const Session& session_;
};

// Example: 1 gives only the first text; 2 adds "(and 1 more request not sent)"; 5 adds "(and 4
// more requests not sent)".
std::string RefusedSendsLine(int refused, const std::string& first) {
  if (refused == 0) return {};
  std::string line = kPrefix + first;
  if (refused == 2) line += " (and 1 more request not sent)";
  if (refused > 2) line += " (and " + std::to_string(refused - 1) + " more requests not sent)";
  return line + "\n";
}

// BottomLink keeps a reference to this session; the session cannot be copied, so that reference
// stays valid.
Session::Session(const CliOptions& options, const CliPlatform& platform, std::FILE* out,
                 std::FILE* err)
    : options_(options),
      platform_(platform),
      out_(out),
      errors_(out, err, platform.host.errorIsTerminal),
      bottom_(std::make_unique<BottomLink>(*this)) {}

// Gives the lock back even when a command returns early, so the other runs get their turn.
Session::~Session() {
  Close();
}

void Session::Out(const std::string& text) const {
  WriteText(out_, text);
}

void Session::Err(const std::string& text) const {
  errors_.Write(text);
}

void Session::Flush() const {
  std::fflush(out_);
}

Listening SearchListening(const CliOptions& options) {
  return Listening::For(options.listenMs.value_or(kListeningSearchMs));
}

// Acts only after this session has had a turn and when the platform can tell who waits. It ends at
// a stop, after kYieldMs, or when no one waits, looking every kPortLookMs: about 20 looks at most.
// Time comes from the link stack, so a stop's day jump also ends it.
void Session::YieldToWaitingRuns() {
  if (turns_ == 0 || !platform_.endpoint.othersWaitForPort) return;
  Link& link = LinkStack();
  const int64_t start = link.NowMilliseconds();
  while (!Stopped() && link.NowMilliseconds() - start < kYieldMs &&
         platform_.endpoint.othersWaitForPort())
    link.Pause(kPortLookMs);
}

// `told` keeps the same holder from being repeated at each 50 ms look. It changes only after a
// line is said, so a stopping run without a terminal says "late" once, when it has waited 3000 ms
// or more.
void Session::TellWait(const std::string& holder, int64_t waitedMs, std::string& told) const {
  if (holder == told) return;
  const std::string line = "waiting for " + holder + ", which holds " + kPortText + "\n";
  // A person at a terminal hears of any wait; a watch's log only of a search that is late.
  if (errors_.IsTerminal())
    Err(kPrefix + line);
  else if (stopRequested_ && waitedMs >= kLateTurnMs)
    Err(kPrefix + std::string("this search is late: ") + line);
  else
    return;
  told = holder;
}

// An unnamed holder never counts as passed before, so it costs the full kLockWithoutPortMs each
// time. The warning is said only for a holder not passed last.
bool Session::PassLockWithoutPort(const PortLockAttempt& attempt, int64_t withoutPortMs) {
  // One already passed is passed at once: it costs a watch no wait a search.
  const bool passedBefore = !attempt.holder.empty() && attempt.holder == passedHolder_;
  if (!passedBefore && withoutPortMs < kLockWithoutPortMs) return false;
  if (!passedBefore)
    Err(kPrefix + std::string("warning: ") + HolderText(attempt) + " holds the lock of " +
        kPortText + " but not the port: going on without waiting for it\n");
  passedHolder_ = attempt.holder;
  return true;
}

// Returns an empty failure at once when the session holds the lock or the platform has no lock.
// The checks run in order: pass a holder without the port, then the stop, then the timeout. Any
// other result waits kPortLookMs and tries again.
EndpointFailure Session::TakePort() {
  if (portTaken_ || !platform_.endpoint.tryLockPort) return {};
  YieldToWaitingRuns();
  Link& link = LinkStack();
  const int64_t start = link.NowMilliseconds();
  // -1 while the holder is seen with the port. Any sighting with the port resets it, so the 1500
  // ms must be unbroken. Example: first seen without the port at 200 ms, it is passed at a look at
  // or after 1700 ms.
  int64_t withoutPortSince = -1;
  std::string told;  // the holder that standard error was told of last
  for (;;) {
    const PortLockAttempt attempt = platform_.endpoint.tryLockPort();
    if (attempt.outcome == PortLockAttempt::kTaken) {
      portTaken_ = true;
      ++turns_;
      return {};
    }
    // The run goes on without turns; portTaken_ stays false, so Close does not unlock.
    if (attempt.outcome == PortLockAttempt::kUnusable) {
      if (!lockWarned_)
        Err(kPrefix + std::string("warning: runs of dunmere-cli do not take turns at ") +
            kPortText + ": " + EscapedText(attempt.why) + "\n");
      lockWarned_ = true;
      return {};
    }
    const int64_t now = link.NowMilliseconds();
    if (attempt.holderHasPort)
      withoutPortSince = -1;
    else if (withoutPortSince < 0)
      withoutPortSince = now;
    const std::string holder = HolderText(attempt);
    EndpointFailure failure;
    if (withoutPortSince >= 0 && PassLockWithoutPort(attempt, now - withoutPortSince)) {
      // goes on without the lock
    } else if (Stopped()) {
      failure = {EndpointStep::kBindPort, 0, "stopped while waiting for " + holder};
    } else if (!stopRequested_ && now - start >= kPortWaitMs) {
      failure = {EndpointStep::kBindPort, 0,
                 holder + " has held " + kPortText + " for all of " +
                     std::to_string(kPortWaitMs / 1000) +
                     " s that this run waits (runs of dunmere-cli take turns at it)"};
    } else {
      TellWait(holder, now - start, told);
      link.Pause(kPortLookMs);
      continue;
    }
    // On a pass and on a failure alike, portTaken_ stays false, so Close will not unlock a second
    // time.
    if (platform_.endpoint.unlockPort) platform_.endpoint.unlockPort();  // leaves the queue
    return failure;
  }
}

// A failed wait returns before the current endpoint is touched.
EndpointFailure Session::OpenQuietly(EndpointConfig config) {
  if (EndpointFailure waited = TakePort(); waited.Failed()) return waited;
  // Overrides whatever buffer size the caller asked for.
  config.receiveBufferBytes = kListeningReceiveBufferBytes;
  // Searches from several interfaces open one endpoint each: the previous one closes first.
  endpoint_.reset();
  EndpointOpening opening = platform_.endpoint.open(config);
  endpoint_ = std::move(opening.endpoint);
  // When no endpoint comes back, clientTag_ and localAddress_ keep the values of the last opening
  // that gave one.
  if (endpoint_) {
    clientTag_ = endpoint_->ClientTag();
    localAddress_ = endpoint_->LocalAddressText();
  }
  EndpointFailure& failure = opening.failure;
  // Cleared on every opening, so PortHolders describes only the latest refused bind.
  portHolders_.clear();
  if (failure.step == EndpointStep::kBindPort && platform_.endpoint.portHolders) {
    portHolders_ = platform_.endpoint.portHolders();
    if (!portHolders_.empty()) failure.text += " (held by " + EscapedText(portHolders_) + ")";
  }
  return failure;
}

// Clearing portTaken_ makes a later Open take the lock again.
void Session::Close() {
  endpoint_.reset();
  if (portTaken_ && platform_.endpoint.unlockPort) platform_.endpoint.unlockPort();
  portTaken_ = false;
}

ExitStatus Session::Open(EndpointConfig config) {
  const EndpointFailure failure = OpenQuietly(config);
  if (!failure.Failed()) {
    // Clearing the last line after a success lets the same failure be said again when it comes
    // back.
    saidLast_.clear();
    return kDone;
  }
  if (Stopped()) return kFailed;  // the run ends as its stop says
  // Without the group the replies to this host's address are still heard, and where the
  // requests do not go to the group they are all there are.
  if (failure.step == EndpointStep::kJoinGroup &&
      (config.targetAddress || options_.searchMode == SearchMode::kSweep)) {
    const std::string warning = kPrefix + std::string("warning: ") + failure.text +
                                "; only the replies sent to this host's address are heard\n";
    if (IsNewLine(warning)) Err(warning);
    return kDone;
  }
  std::string why = failure.text;
  // A bind address that no interface carries gets a clearer reason than the system's own text.
  if (config.bindAddress) {
    const std::vector<LocalInterface> interfaces = platform_.host.interfaces();
    const bool local =
        std::any_of(interfaces.begin(), interfaces.end(),
                    [&](const LocalInterface& i) { return i.address == *config.bindAddress; });
    if (!local)
      why = "--bind " + AddressString(*config.bindAddress) +
            " is not the address of an up interface of this host";
  }
  // Without its sockets a search would only report that no adapter answered.
  const std::string line = "cannot set up the UDP endpoint: " + why;
  // A repeated failure under SayFailuresOnce returns kEndpointFailed with nothing on either
  // stream, not even the JSON error.
  if (!IsNewLine(line)) return kEndpointFailed;
  return Fail(FailureKind::kEndpoint, line,
              failure.step == EndpointStep::kJoinGroup ? kJoinAdvice : "", RecordValue());
}

// Without SayFailuresOnce this always returns true, but it still records the line.
bool Session::IsNewLine(const std::string& line) {
  if (sayOnce_ && line == saidLast_) return false;
  saidLast_ = line;
  return true;
}

SendRefusals& Session::Refusals() {
  return endpoint_ ? endpoint_->Refusals() : closedRefusals_;
}

int Session::ReceiveBufferBytes() const {
  return endpoint_ ? endpoint_->ReceiveBufferBytes() : 0;
}

Link& Session::LinkStack() {
  return *bottom_;
}

// A null pointer leaves Stopped always false.
void Session::StopWhenAsked(bool (*stopRequested)()) {
  stopRequested_ = stopRequested;
}

SearchOutcome Session::Search(const SearchRun& run, int64_t lastingMs) {
  SearchOutcome outcome = SearchQuietly(run, lastingMs);
  Err(RefusedSendsLine(Refusals().count, Refusals().first));
  return outcome;
}

// observe adds each listed reply to `listed`, which the progress text reads; both live only while
// run runs.
SearchOutcome Session::SearchQuietly(const SearchRun& run, int64_t lastingMs) {
  size_t listed = 0;
  const ReplyObserver observe = [&](const FoundAdapter& reply, bool isListed) {
    sharedAddresses_.Take(reply);
    listed += isListed;
  };
  SearchOutcome outcome;
  ClaimedAddressFilter filtered(LinkStack());
  // Example: lastingMs 4500 gives (4500 + 999) / 1000 = 5, so at 2300 ms the line reads
  // "searching, 2 of 5 s, 3 adapters so far". ProgressLink wraps the filter, so it reads the
  // stopped clock too.
  if (!errors_.IsTerminal() || lastingMs < kProgressFromMs) {
    outcome = run(filtered, observe);
  } else {
    const std::string of = " of " + std::to_string((lastingMs + 999) / 1000) + " s";
    ProgressLine line(errors_);
    ProgressLink progress(filtered, [&](int64_t elapsedMs) {
      line.Show(kPrefix + std::string("searching, ") + std::to_string(elapsedMs / 1000) + of +
                ", " + std::to_string(listed) + " adapters so far");
    });
    outcome = run(progress, observe);
  }
  // Sticky: once one search fills the list, ListCut stays true for the session.
  listFull_ |= outcome.full;
  // The local address is the one of the endpoint open when the search ends.
  for (FoundAdapter& adapter : outcome.adapters) adapter.localAddress = localAddress_;
  return outcome;
}

SearchOutcome Session::Search() {
  const Listening listening = SearchListening(options_);
  return Search(
      [&](Link& link, const ReplyObserver& observe) {
        return SearchForAdapters(link, clientTag_, listening, observe);
      },
      listening.listenMs);
}

// `found` is replaced, not merged; an Open failure leaves it untouched.
ExitStatus Session::OpenAndSearch(FoundAdapters& found) {
  if (const ExitStatus status = Open({options_.bindAddress, options_.targetAddress})) return status;
  found = Search().adapters;
  return kDone;
}

void Session::Collect(FoundAdapters& found, const SearchOutcome& more) {
  listFull_ |= MergeFoundAdapters(found, more.adapters);
}

// Claim warnings are built only when the platform can list interfaces, one per adapter. With
// --json and a full list, the cut output is rendered. Shared-address warnings follow the claim
// warnings.
ExitStatus Session::ReportFound(const FoundAdapters& adapters) const {
  AdapterClaims claims{{}, &sharedAddresses_};
  if (platform_.host.interfaces) {
    const std::vector<LocalInterface> locals = platform_.host.interfaces();
    for (const FoundAdapter& adapter : adapters)
      claims.warnings.push_back(ClaimedAddressWarning(adapter, locals));
  }
  const bool cut = listFull_ && options_.json;
  Out(Rendered(cut ? CutAdaptersOutput(adapters, claims) : AdaptersOutput(adapters, claims),
               options_.json));
  if (listFull_) Err(kPrefix + ListFullText() + "\n");
  for (const std::string& line : ClaimWarningLines(claims.warnings))
    Err(kPrefix + std::string("warning: ") + line + "\n");
  for (const std::string& warning : sharedAddresses_.Warnings())
    Err(kPrefix + std::string("warning: ") + warning + "\n");
  if (!adapters.empty()) return kDone;
  // An empty result mentions the port's other holders, since replies to this host's address go to
  // only one of them.
  if (platform_.endpoint.portHolders) {
    const std::string holders = platform_.endpoint.portHolders();
    if (!holders.empty())
      Err(kPrefix + kPortText + " is also held by " + EscapedText(holders) +
          ": replies to this host's address reach only one of them\n");
  }
  Err("no adapter answered (dunmere-cli doctor tells why)\n");
  return kFailed;
}

ExitStatus Session::Fail(FailureKind kind, const std::string& line) const {
  return Fail(kind, line, "", RecordValue());
}

// The message includes kPrefix in the JSON "error" field too. Advice goes to standard error only,
// and the exit status comes from the kind.
ExitStatus Session::Fail(FailureKind kind, const std::string& line, const std::string& advice,
                         OutputValue jsonFields) const {
  const std::string message = kPrefix + line;
  Err(message + "\n");
  if (!advice.empty()) Err(kPrefix + advice + "\n");
  if (options_.json) Out(Rendered(ErrorOutput(message, kind, std::move(jsonFields)), true));
  return ExitStatus(ExitStatusOf(kind));
}
