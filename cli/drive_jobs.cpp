#include "cli/drive_jobs.h"

#include <string>

#include "cli/report.h"
#include "drives/drive_combo.h"
#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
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

// The outcome of a drive call as one line: the window's text, and the system's code, which the
// window does not show, after a failure.
int ReportDriveOutcome(const CliOptions& options, uint32_t result, const char* done,
                       const char* failed, const std::string& detail, FILE* out, FILE* err) {
  if (result != kNoError) {
    std::fprintf(err, "%s (system error %u)\n", failed, static_cast<unsigned>(result));
    return kFailed;
  }
  if (options.json) {
    std::fprintf(out, "{\"message\": %s, \"drive\": %s", JsonString(done).c_str(),
                 JsonString(options.drive.c_str()).c_str());
    if (!detail.empty()) std::fprintf(out, ", \"remote\": %s", JsonString(detail.c_str()).c_str());
    std::fputs("}\n", out);
  } else if (detail.empty()) {
    std::fprintf(out, "%s\n", done);
  } else {
    std::fprintf(out, "%s %s is %s.\n", done, options.drive.c_str(), detail.c_str());
  }
  return kDone;
}

// The letters that the window's Network Drive list offers: from D: on, no local disk.
bool OfferedForMapping(const std::string& drive) {
  RefreshMappedDrives();
  for (const std::string& item : ComputeDriveComboItems().texts) {
    if (item.compare(0, drive.size(), drive) == 0) return true;
  }
  return false;
}

// The adapter at the address as a search finds it, for its name; nullptr after a message.
const AdapterRecord* FindAdapter(const CliOptions& options, FILE* err, const CliPlatform& platform,
                                 int& status) {
  const std::string failure = platform.openEndpoint({options.bindAddress, options.targetAddress});
  if (!failure.empty()) {
    std::fprintf(err, "dunmere-cli: cannot set up the UDP endpoint: %s\n", failure.c_str());
    status = kEndpointFailed;
    return nullptr;
  }
  if (options.listenMs)
    ListenForAdapters(*options.listenMs);
  else
    SearchAdapters();
  const AdapterRecord* adapter = FindAdapterByAddress(options.address.c_str());
  if (!adapter) {
    std::fprintf(err, "no adapter at %s\n", options.address.c_str());
    status = kFailed;
  }
  return adapter;
}

// Maps with the credentials of the command line. Given a password, the credentials are known
// before the mapping and one attempt is made; without one, the order is the window's for this
// release, and the prompt is the password typed at the terminal.
int RunMap(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform) {
  if (!OfferedForMapping(options.drive)) {
    std::fprintf(err, "%s is not a letter for a network drive (A: to C: and local disks are not)\n",
                 options.drive.c_str());
    return kBadInput;
  }
  int status = kDone;
  const AdapterRecord* adapter = FindAdapter(options, err, platform, status);
  if (!adapter) return status;
  const std::string remoteName = RemoteNameOf(adapter->name, options.share.c_str());

  CopyText(g_link.credentials.userName, options.user.c_str());
  CopyText(g_link.credentials.password, options.password ? options.password->c_str() : "");
  std::string release;
  int code = 0;
  GetWindowsVersion(release, code);
  const PromptOrder order =
      options.password ? PromptOrder::kBeforeMapping : PromptOrderFor(release);
  const std::string question = "Password for " + remoteName + ": ";
  const auto prompt = [&] {
    if (options.password) return;
    const std::optional<std::string> typed = platform.prompt(question.c_str());
    if (!typed) return;
    if (const auto error = PasswordLengthError(*typed)) {
      std::fprintf(err, "%s\n", error->c_str());
      return;
    }
    CopyText(g_link.credentials.password, typed->c_str());
  };
  const uint32_t result = MapShare(options.drive, remoteName, order, g_link.credentials.password,
                                   g_link.credentials.userName, prompt);
  return ReportDriveOutcome(options, result, "Successfully mapped drive.", "Failed to map drive.",
                            remoteName, out, err);
}

int RunUnmap(const CliOptions& options, FILE* out, FILE* err) {
  return ReportDriveOutcome(options, UnmapDrive(options.drive), "Umount Disk OK!",
                            "Unable to disconnect this drive.", "", out, err);
}

int RunDrives(const CliOptions& options, FILE* out) {
  RefreshMappedDrives();
  const char* separator = "";
  if (options.json) std::fputs("[", out);
  for (const MappedDriveEntry& entry : MappedDriveTable) {
    if (!IsMapped(entry)) continue;
    if (options.json) {
      std::fprintf(out, "%s{\"drive\": %s, \"server\": %s, \"share\": %s}", separator,
                   JsonString(entry.drive).c_str(), JsonString(entry.server).c_str(),
                   JsonString(entry.share).c_str());
      separator = ", ";
    } else {
      std::fprintf(out, "%s\t\\\\%s\\%s\n", entry.drive, entry.server, entry.share);
    }
  }
  if (options.json) std::fputs("]\n", out);
  return kDone;
}

int RunOpen(const CliOptions& options, FILE* out, FILE* err, const CliPlatform& platform) {
  const std::string url = WebPageUrl(options.address.c_str());
  const std::string failure = platform.openWebPage(options.address.c_str());
  if (!failure.empty()) {
    std::fprintf(err, "cannot open %s: %s\n", url.c_str(), failure.c_str());
    return kFailed;
  }
  if (options.json)
    std::fprintf(out, "{\"url\": %s}\n", JsonString(url.c_str()).c_str());
  else
    std::fprintf(out, "%s opened.\n", url.c_str());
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
    std::fprintf(err, "dunmere-cli: %s needs Windows\n", CommandName(options.command));
    return kBadInput;
  }
  switch (options.command) {
    case CliCommand::kMap: return RunMap(options, out, err, platform);
    case CliCommand::kUnmap: return RunUnmap(options, out, err);
    case CliCommand::kDrives: return RunDrives(options, out);
    default: return kBadInput;
  }
}
