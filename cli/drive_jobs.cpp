#include "cli/drive_jobs.h"

#include <string>

#include "cli/report.h"
#include "cli/search_modes.h"
#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
#include "drives/network_drive_letters.h"
#include "drives/share_mapping.h"
#include "drives/windows_version.h"
#include "forms/web_page.h"
#include "net/discovery.h"
#include "net/link_state.h"

namespace {

constexpr int kDone = 0, kFailed = 1, kBadInput = 2, kEndpointFailed = 3;

const char* CommandName(CliCommand command) {
  switch (command) {
    case CliCommand::kMap: return "map";
    case CliCommand::kUnmap: return "unmap";
    case CliCommand::kDrives: return "drives";
    default: return "open";
  }
}

// \\SERVER\SHARE for text output, each part escaped, the separators as they are.
std::string ShownRemoteName(const char* server, const char* share) {
  return "\\\\" + EscapedText(server) + "\\" + EscapedText(share);
}

// The outcome of a drive call as one line: the window's text, and the system's code, which the
// window does not show, after a failure.
// `remote` goes into JSON as it is, `shownRemote` into text.
int ReportDriveOutcome(const CliOptions& options, uint32_t result, const char* done,
                       const char* failed, const std::string& remote,
                       const std::string& shownRemote, FILE* out, FILE* err) {
  if (result != kNoError) {
    WriteText(err, std::string(failed) + " (system error " + std::to_string(result) + ")\n");
    return kFailed;
  }
  if (options.json) {
    std::string json =
        "{\"message\": " + JsonString(done) + ", \"drive\": " + JsonString(options.drive.c_str());
    if (!remote.empty()) json += ", \"remote\": " + JsonString(remote.c_str());
    WriteText(out, json + "}\n");
  } else if (remote.empty()) {
    WriteText(out, std::string(done) + "\n");
  } else {
    WriteText(out, std::string(done) + " " + options.drive + " is " + shownRemote + ".\n");
  }
  return kDone;
}

// The adapter at the address as a search finds it, for its name; nullptr after a message.
const AdapterRecord* FindAdapter(const CliOptions& options, FILE* err, const CliPlatform& platform,
                                 int& status) {
  const std::string failure = platform.openEndpoint({options.bindAddress, options.targetAddress});
  if (!failure.empty()) {
    WriteText(err, EndpointFailureLine(failure));
    status = kEndpointFailed;
    return nullptr;
  }
  SearchOnce(options);
  const AdapterRecord* adapter = FindAdapterByAddress(options.address.c_str());
  if (!adapter) {
    WriteText(err, "no adapter at " + options.address + "\n");
    status = kFailed;
  }
  return adapter;
}

// Maps with the credentials of the command line. Given a password, the credentials are known
// before the mapping and one attempt is made; without one, the order is the window's for this
// release, and the prompt is the password typed at the terminal.
int RunMap(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform) {
  if (!IsNetworkDriveLetter(options.drive[0])) {
    WriteText(err, options.drive +
                       " is not a letter for a network drive (A: to C: and local disks are not)\n");
    return kBadInput;
  }
  int status = kDone;
  const AdapterRecord* adapter = FindAdapter(options, err, platform, status);
  if (!adapter) return status;
  const std::string shownName = ShownRemoteName(adapter->name, options.share.c_str());
  if (const auto refusal = RemoteNameRefusal(adapter->name, options.share.c_str())) {
    // The name came from a reply: it must not lead the connection, or the password, elsewhere.
    WriteText(err, "dunmere-cli: not mapped: " + *refusal + ": " + shownName + "\n");
    return kFailed;
  }
  const std::string remoteName = RemoteNameOf(adapter->name, options.share.c_str());

  const ShareCredentials given{options.user, options.password.value_or("")};
  std::string release;
  int code = 0;
  GetWindowsVersion(release, code);
  const PromptOrder order =
      options.password ? PromptOrder::kBeforeMapping : PromptOrderFor(release);
  const std::string question = "Password for " + shownName + ": ";
  const auto prompt = [&]() -> ShareCredentials {
    if (options.password) return given;
    const std::optional<std::string> typed = platform.prompt(question.c_str());
    if (!typed) return given;
    if (const auto error = PasswordLengthError(*typed)) {
      WriteText(err, *error + "\n");
      return given;
    }
    return {options.user, *typed};
  };
  const uint32_t result = MapShare(options.drive, remoteName, order, given, prompt);
  return ReportDriveOutcome(options, result, "Successfully mapped drive.", "Failed to map drive.",
                            remoteName, shownName, out, err);
}

int RunUnmap(const CliOptions& options, FILE* out, FILE* err) {
  return ReportDriveOutcome(options, UnmapDrive(options.drive), "Umount Disk OK!",
                            "Unable to disconnect this drive.", "", "", out, err);
}

int RunDrives(const CliOptions& options, FILE* out) {
  RefreshMappedDrives();
  const char* separator = "";
  if (options.json) WriteText(out, "[");
  for (const MappedDriveEntry& entry : MappedDriveTable) {
    if (!IsMapped(entry)) continue;
    if (options.json) {
      WriteText(out, separator + ("{\"drive\": " + JsonString(entry.drive)) +
                         ", \"server\": " + JsonString(entry.server) +
                         ", \"share\": " + JsonString(entry.share) + "}");
      separator = ", ";
    } else {
      WriteText(out, entry.drive + ("\t" + ShownRemoteName(entry.server, entry.share)) + "\n");
    }
  }
  if (options.json) WriteText(out, "]\n");
  return kDone;
}

int RunOpen(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform) {
  const std::string url = WebPageUrl(options.address.c_str());
  const std::string failure = platform.openWebPage(options.address.c_str());
  if (!failure.empty()) {
    WriteText(err, "cannot open " + url + ": " + failure + "\n");
    return kFailed;
  }
  if (options.json)
    WriteText(out, "{\"url\": " + JsonString(url.c_str()) + "}\n");
  else
    WriteText(out, url + " opened.\n");
  return kDone;
}

}  // namespace

bool IsDriveJob(CliCommand command) {
  return command == CliCommand::kMap || command == CliCommand::kUnmap ||
         command == CliCommand::kDrives || command == CliCommand::kOpen;
}

int RunDriveJob(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform) {
  if (options.command == CliCommand::kOpen) return RunOpen(options, out, err, platform);
  if (!platform.hasNetworkDrives) {
    WriteText(err,
              std::string("dunmere-cli: ") + CommandName(options.command) + " needs Windows\n");
    return kBadInput;
  }
  switch (options.command) {
    case CliCommand::kMap: return RunMap(options, out, err, platform);
    case CliCommand::kUnmap: return RunUnmap(options, out, err);
    case CliCommand::kDrives: return RunDrives(options, out);
    default: return kBadInput;
  }
}
