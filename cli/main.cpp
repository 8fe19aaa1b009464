// dunmere-cli: the storage adapters of the LAN from the command line.
#include <cstdio>
#include <cstring>

#include "cli/command_line/command_line_parser.h"
#include "cli/command_line/completion_words.h"
#include "cli/doctor/shares/share_checks.h"
#include "cli/host/password_prompt.h"
#include "cli/host/port_holders.h"
#include "cli/host/port_lock.h"
#include "cli/host/route_source.h"
#include "cli/run_command.h"
#include "cli/session/session.h"
#include "cli/host/terminal.h"
#include "cli/host/web_page_opener.h"
#include "net/endpoint.h"
#include "net/local_interfaces.h"

namespace {

// Whether the command line asks for JSON, even one that could not be parsed.
bool AsksForJson(int argc, char* argv[]) {
  // Starts at index 2, past the program name and the first word, and matches only the exact word
  // --json, so a command line that failed to parse still gets its error as JSON when it asked for
  // it.
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--json") == 0) return true;
  return false;
}

#ifdef _WIN32
// On Windows the share checks also read the SMB client's registry settings; elsewhere that reader
// is nullptr.
const ShareReach kHostShareReach{ResolveComputerNames, ProbeTcpPorts, ReadSmbClientRegistry};
#else
const ShareReach kHostShareReach{ResolveComputerNames, ProbeTcpPorts, nullptr};
#endif

}  // namespace

// The platform table is filled with the host's functions before anything runs, so the session and
// the commands reach sockets, port locks, interfaces, prompts and the web page opener only through
// it.
int main(int argc, char* argv[]) {
#ifdef _WIN32
  constexpr bool kHasNetworkDrives = true;
#else
  constexpr bool kHasNetworkDrives = false;
#endif
  CliPlatform platform;
  platform.endpoint.open = OpenSocketEndpoint;
  platform.endpoint.tryLockPort = TryLockPort;
  platform.endpoint.unlockPort = UnlockPort;
  platform.endpoint.othersWaitForPort = OthersWaitForPort;
  platform.endpoint.portHolders = OtherPortHolders;
  platform.host.interfaces = LocalInterfaces;
  platform.host.routeSource = RouteSourceFor;
  platform.host.errorIsTerminal = StandardErrorIsTerminal();
  platform.host.hasNetworkDrives = kHasNetworkDrives;
  platform.user.promptPassword = PromptForPassword;
  platform.user.openWebPage = OpenWebPage;
  platform.shareReach = &kHostShareReach;
#ifndef _WIN32
  // The bash completion's question; Windows has no bash completion to ask it.
  if (argc >= 2 && std::strcmp(argv[1], kCompleteWordsOption) == 0) {
    // The words after the option go on with their count; only the completion words are written to
    // stdout, and no session is made.
    std::fputs(CompletionWords(argc - 2, argv + 2).c_str(), stdout);
    return kDone;
  }
#endif
  CliOptions options;
  if (const auto error = ParseCommandLine(argc, argv, options)) {
    // Options may be half filled after a failed parse, so json is taken again from the raw words
    // before Fail writes the error and gives the usage status; the help hint then follows on
    // stderr.
    options.json = AsksForJson(argc, argv);
    const ExitStatus status =
        Session(options, platform, stdout, stderr).Fail(FailureKind::kUsage, *error);
    std::fputs("See dunmere-cli --help.\n", stderr);
    return status;
  }
  return RunCommand(options, platform, stdout, stderr);
}
