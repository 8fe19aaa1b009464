#pragma once
// One run of a dunmere-cli command: its options, what it takes from the system, its two streams
// and the link its exchanges take. Every command opens the endpoint, searches, reports the
// requests the system refused to send and ends with a failure through it, so that each of these
// is written once.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/host/port_lock.h"
#include "cli/output/failure_kind.h"
#include "cli/output/output_value.h"
#include "cli/output/error_stream.h"
#include "cli/adapters/found_adapters.h"
#include "cli/command_line/cli_options.h"
#include "cli/adapters/shared_addresses.h"
#include "net/adapter_search.h"
#include "net/endpoint.h"
#include "net/link.h"
#include "net/local_interfaces.h"
#include "net/real_time.h"

// How a search of the command listens: --timeout, else kListeningSearchMs, every reply read.
Listening SearchListening(const CliOptions& options);

// One search on a link: run(link, observe) sends and reads through the link and tells observe of
// each reply, as SearchForAdapters does.
using SearchRun = std::function<SearchOutcome(Link& link, const ReplyObserver& observe)>;

// A search this long or longer shows its progress on a terminal.
constexpr int64_t kProgressFromMs = 2000;

// How long a command waits for the runs that hold the port before it (watch waits until it is
// stopped), and how often it looks again.
constexpr int64_t kPortWaitMs = 60000;
constexpr int kPortLookMs = 50;
// A holder of the lock that has not bound the port for this long is taking no turn: the run goes
// on without it. Longer than the gap between two endpoints of one run.
constexpr int64_t kLockWithoutPortMs = 1500;
// A run that takes turn after turn (watch) first lets the runs that wait go, for at most this
// long (a run that only says it waits gets no more).
constexpr int64_t kYieldMs = 1000;
// A watch's search that waits this long for its turn is late, and says so on standard error.
constexpr int64_t kLateTurnMs = 3000;

// The process exit status of every command.
enum ExitStatus : int {
  kDone = 0,
  kFailed = 1,          // no adapter answered, it refused, or a system call failed
  kBadInput = 2,        // nothing sent
  kEndpointFailed = 3,  // the UDP endpoint could not be set up; nothing sent
};

struct ShareReach;  // cli/doctor/shares/share_checks.h

// The UDP endpoint, and the turns that runs of dunmere-cli take at its port.
struct EndpointAccess {
  // Opens an endpoint: it, and its failed step (none when it is ready). The session closes it by
  // destroying it.
  EndpointOpening (*open)(const EndpointConfig& config) = nullptr;
  // What the session waits by while it holds no endpoint (its wait for the port's turn).
  void (*pause)(int milliseconds) = PauseMilliseconds;
  int64_t (*now)() = MonotonicMilliseconds;
  // The host-wide lock under which runs take turns at the port (port_lock.h); without it a run
  // takes no turns.
  PortLockAttempt (*tryLockPort)() = nullptr;
  void (*unlockPort)() = nullptr;
  bool (*othersWaitForPort)() = nullptr;
  // The programs besides this one that hold the port, as the system names them (port_holders.h);
  // empty, or without it, when not told.
  std::string (*portHolders)() = nullptr;
};

// What the host tells of itself.
struct HostFacts {
  // The up, non-loopback IPv4 interfaces, one entry per address.
  std::vector<LocalInterface> (*interfaces)() = nullptr;
  // The local address that the routing table picks for a destination, or nothing.
  std::optional<AddressOctets> (*routeSource)(const AddressOctets& destination) = nullptr;
  // Whether standard error is a terminal, where a long search shows its progress and a
  // command what it waits for.
  bool errorIsTerminal = false;
  // Whether map, unmap and drives can run: Windows networking is there.
  bool hasNetworkDrives = false;
};

// What reaches the person at the desktop.
struct UserAccess {
  // A password typed at the terminal, or nothing when there is none.
  std::optional<std::string> (*promptPassword)(const char* prompt) = nullptr;
  // Opens the adapter's web page in the desktop's browser; returns why it could not, empty
  // when done.
  std::string (*openWebPage)(const char* adapterIp) = nullptr;
};

// What the commands take from the system; tests give their own.
struct CliPlatform {
  EndpointAccess endpoint;
  HostFacts host;
  UserAccess user;
  // What doctor asks of the way to the adapters' shares (share_checks.h); without it doctor
  // does not look.
  const ShareReach* shareReach = nullptr;
};

class Session {
 public:
  Session(const CliOptions& options, const CliPlatform& platform, std::FILE* out, std::FILE* err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const CliOptions& Options() const { return options_; }
  const CliPlatform& Platform() const { return platform_; }

  // Writes text as it is on the output or the error stream.
  void Out(const std::string& text) const;
  void Err(const std::string& text) const;
  // Passes on what the output stream holds, for a reader that waits for each line.
  void Flush() const;
  // The error stream, for a line that shows what the run waits for (progress_line.h).
  const ErrorStream& Errors() const { return errors_; }

  // (Re)opens the endpoint, closing the one open first, and first taking the port's lock (waiting
  // up to kPortWaitMs for the runs that hold it, and saying so on a terminal; a holder without
  // the port is passed after kLockWithoutPortMs, with a warning) unless the session holds it.
  // kDone when it is ready; else says why and returns kEndpointFailed. A group that cannot be
  // joined is only a warning where the requests do not go to the group (--target, --broadcast,
  // --sweep). The receive buffer asked for is kListeningReceiveBufferBytes, since every search
  // reads every reply. After SayFailuresOnce, a failure or warning the same as the one before is
  // not said again.
  [[nodiscard]] ExitStatus Open(EndpointConfig config);
  // The same without a word but the wait's: the failed step, for a report of the caller's own.
  // A refused bind of the port names its other holders, as the system tells.
  EndpointFailure OpenQuietly(EndpointConfig config);
  // For a run that opens the endpoint again and again (watch).
  void SayFailuresOnce() { sayOnce_ = true; }
  // The other holders of the port that the system named at the last refused bind, or empty.
  const std::string& PortHolders() const { return portHolders_; }
  // Closes the endpoint and gives back the port's lock, for the other runs' turns; the session
  // does so at its end.
  void Close();
  // The tag that the endpoint's last opening made, and the local address it carries.
  const ClientTagBytes& ClientTag() const { return clientTag_; }
  const std::string& LocalAddress() const { return localAddress_; }

  // The requests that the system refused to send since the endpoint opened, where a socket of
  // the caller's counts its own too (the sweep's); none while no endpoint is open.
  SendRefusals& Refusals();
  // The receive buffer that the open endpoint was granted, as Endpoint tells it; 0 when none.
  int ReceiveBufferBytes() const;

  // The session's link stack, which the exchanges take: the open endpoint, seen through the
  // session's stop (StopWhenAsked). Built here and nowhere else; a search adds the filter of
  // claimed addresses, and for a long search on a terminal its progress line, for its own time.
  Link& LinkStack();
  // From now on, once stopRequested() is true, nothing more is sent and the clock reads a day
  // later, so that an exchange in progress ends at its next look at the time. A run that stops
  // when asked has no deadline of its own: it waits for the port until then, and an Open that
  // the stop ends fails without a word.
  void StopWhenAsked(bool (*stopRequested)());

  // Runs one search on the open endpoint, noting the adapters that answer at one address, then
  // reports the requests that the system refused to send. A search that lasts `lastingMs` of
  // kProgressFromMs or more shows its progress on a terminal. Returns its adapters, each with
  // the endpoint's local address.
  SearchOutcome Search(const SearchRun& run, int64_t lastingMs);
  // The same search, leaving the refused requests to the caller's report.
  SearchOutcome SearchQuietly(const SearchRun& run, int64_t lastingMs);
  // The search the options ask for, as SearchListening says.
  SearchOutcome Search();
  // Opens the endpoint with the options' --bind and --target, and searches as they ask.
  [[nodiscard]] ExitStatus OpenAndSearch(FoundAdapters& found);

  // Adds the adapters of one search to those of the searches before, as MergeFoundAdapters does.
  void Collect(FoundAdapters& found, const SearchOutcome& more);

  // Whether a search so far heard more adapters than a list keeps.
  bool ListCut() const { return listFull_; }

  // The adapters that the searches so far heard at one address.
  const SharedAddressLog& SharedAddresses() const { return sharedAddresses_; }

  // The adapters of the searches as lines or JSON, "no adapter answered" when there are none,
  // a line when a search heard more than a list keeps, and a warning for each address that
  // several adapters answer at; kFailed when none answered.
  ExitStatus ReportFound(const FoundAdapters& adapters) const;
  // Ends the command with a failure of its kind, which gives the exit status: "dunmere-cli: "
  // and the line on the error stream, and with --json one JSON object {"error": line,
  // "status": N, "kind": KIND} on the output, so that a script can read it.
  ExitStatus Fail(FailureKind kind, const std::string& line) const;
  // The same with more: a line of advice after it on the error stream, and fields of the JSON
  // object after "status" (a record's, such as the code of a system call).
  ExitStatus Fail(FailureKind kind, const std::string& line, const std::string& advice,
                  OutputValue jsonFields) const;

 private:
  class BottomLink;

  // Takes the port's lock for this run unless it holds it; the failure of a wait that ran out.
  EndpointFailure TakePort();
  // Waits while other runs wait for the port (kYieldMs at most), when this session had a turn.
  void YieldToWaitingRuns();
  // Says, where it should, whom the run waits for after `waitedMs`; `told` is what it said last.
  void TellWait(const std::string& holder, int64_t waitedMs, std::string& told) const;
  // Whether to pass a lock held this long by a holder without the port, saying so once.
  bool PassLockWithoutPort(const PortLockAttempt& attempt, int64_t withoutPortMs);
  // Whether to say a failure or warning line: not after SayFailuresOnce when it is the one said
  // last.
  bool IsNewLine(const std::string& line);
  bool Stopped() const { return stopRequested_ && stopRequested_(); }

  const CliOptions& options_;
  const CliPlatform& platform_;
  std::FILE* out_;
  ErrorStream errors_;
  ClientTagBytes clientTag_{};
  std::string localAddress_;
  std::unique_ptr<Endpoint> endpoint_;
  std::unique_ptr<BottomLink> bottom_;
  SendRefusals closedRefusals_;  // what Refusals gives while no endpoint is open
  bool (*stopRequested_)() = nullptr;
  bool portTaken_ = false;
  int turns_ = 0;  // the turns this session had
  bool lockWarned_ = false;
  std::string passedHolder_;  // the holder without the port that this session last passed
  std::string portHolders_;
  bool sayOnce_ = false;
  std::string saidLast_;
  bool listFull_ = false;  // a search heard more adapters than a list keeps
  SharedAddressLog sharedAddresses_;
};

// The line that reports the requests the system refused to send since the endpoint opened: the
// first one's text, and how many more; empty when none was refused.
std::string RefusedSendsLine(int refused, const std::string& first);
