#include "cli/drive_jobs/drive_jobs.h"

#include <optional>
#include <string>

#include "cli/command_line/argument_values.h"
#include "cli/drive_jobs/map_failure_advice.h"
#include "cli/output/records.h"
#include "cli/session/adapter_lookup.h"
#include "cli/output/report.h"
#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
#include "drives/network_drive_letters.h"
#include "drives/share_mapping.h"
#include "drives/windows_version.h"

namespace {

// \\SERVER\SHARE for text output, each part escaped, the separators as they are.
std::string ShownRemoteName(const char* server, const char* share) {
  return "\\\\" + EscapedText(server) + "\\" + EscapedText(share);
}

// The outcome of a drive call as one line: the window's text, and the system's code, which the
// window does not show, after a failure.
// `remote` goes into JSON as it is, `shownRemote` into text.
ExitStatus ReportDriveOutcome(const Session& session, uint32_t result, const char* done,
                              const char* failed, const std::string& remote,
                              const std::string& shownRemote) {
  const CliOptions& options = session.Options();
  if (result != kNoError)
    return session.Fail(FailureKind::kSystem,
                        std::string(failed) + " (system error " + std::to_string(result) + ")");
  if (options.json)
    session.Out(Rendered(DriveOutcomeOutput(done, options.drive, remote), true));
  else if (remote.empty())
    session.Out(std::string(done) + "\n");
  else
    session.Out(std::string(done) + " " + options.drive + " is " + shownRemote + ".\n");
  return kDone;
}

// A mapping that failed: the window's text and the system's code, then why, and on a line of its
// own what to do; with --json the code, the reason and the hint as members of their own.
ExitStatus ReportMapFailure(const Session& session, uint32_t code, const std::string& server,
                            bool byAddress) {
  DriveSystem& drives = ActiveDriveSystem();
  const std::string systemText =
      code == kErrorExtendedError ? drives.ProviderErrorText() : drives.ErrorText(code);
  MapFailure failure{code, server, byAddress, systemText};
  const MapFailureAdvice asItCame = AdviceOnMapFailure(failure);
  failure.shownServer = EscapedText(server);
  failure.systemText = EscapedText(systemText);
  const MapFailureAdvice shown = AdviceOnMapFailure(failure);
  const std::string number = std::to_string(code);
  return session.Fail(FailureKind::kSystem,
                      "Failed to map drive. (system error " + number + "): " + shown.reason,
                      shown.hint, MapFailureOutput(code, asItCame.reason, asItCame.hint));
}

// map, unmap and drives work on Windows networking: a failure where there is none.
std::optional<ExitStatus> RefuseWithoutNetworkDrives(const Session& session, const char* command) {
  if (session.Platform().host.hasNetworkDrives) return std::nullopt;
  return session.Fail(FailureKind::kUsage, std::string(command) + " needs Windows");
}

}  // namespace

// Maps with the credentials of the command line. Given a password, the credentials are known
// before the mapping and one attempt is made; without one, the order is the window's for this
// release, and the prompt is the password typed at the terminal.
ExitStatus RunMap(Session& session) {
  const CliOptions& options = session.Options();
  if (const auto refused = RefuseWithoutNetworkDrives(session, "map")) return *refused;
  if (!IsNetworkDriveLetter(options.drive[0]))
    return session.Fail(
        FailureKind::kUsage,
        options.drive + " is not a letter for a network drive (A: to C: and local disks are not)");
  SelectedAdapter selected;
  if (const ExitStatus status = SelectAdapter(session, selected)) return status;
  // By name as the window maps, or by the address at which the search found the adapter, for a
  // name that does not resolve here (another subnet, NetBIOS over TCP/IP off).
  const char* server = (options.byAddress ? selected.adapter.ip : selected.adapter.name).c_str();
  const char* share = options.share.c_str();
  const std::string shownName = ShownRemoteName(server, share);
  // The name came from a reply: it must not lead the connection, or the password, elsewhere.
  if (const auto refusal = ShareNameRefusal(share))
    return session.Fail(FailureKind::kRefused, "not mapped: " + *refusal + ": " + shownName);
  if (const auto refusal = options.byAddress ? std::nullopt : RemoteNameRefusal(server, share))
    return session.Fail(FailureKind::kRefused,
                        "not mapped: " + *refusal + ": " + shownName + " (--by-address maps " +
                            ShownRemoteName(selected.adapter.ip.c_str(), share) + " instead)");
  const std::string remoteName = RemoteNameOf(server, share);

  const ShareCredentials given{options.user, options.password.value_or("")};
  std::string release;
  int code = 0;
  GetWindowsVersion(release, code);
  const PromptOrder order =
      options.password ? PromptOrder::kBeforeMapping : PromptOrderFor(release);
  const std::string question = "Password for " + shownName + ": ";
  const auto prompt = [&]() -> ShareCredentials {
    if (options.password) return given;
    const std::optional<std::string> typed =
        session.Platform().user.promptPassword(question.c_str());
    if (!typed) return given;
    if (const auto error = PasswordLengthError(*typed)) {
      session.Err(*error + "\n");
      return given;
    }
    return {options.user, *typed};
  };
  const uint32_t result = MapShare(options.drive, remoteName, order, given, prompt);
  if (result != kNoError) return ReportMapFailure(session, result, server, options.byAddress);
  return ReportDriveOutcome(session, result, "Successfully mapped drive.", "Failed to map drive.",
                            remoteName, shownName);
}

ExitStatus RunUnmap(Session& session) {
  if (const auto refused = RefuseWithoutNetworkDrives(session, "unmap")) return *refused;
  return ReportDriveOutcome(session, UnmapDrive(session.Options().drive), "Umount Disk OK!",
                            "Unable to disconnect this drive.", "", "");
}

ExitStatus RunDrives(Session& session) {
  const CliOptions& options = session.Options();
  if (const auto refused = RefuseWithoutNetworkDrives(session, "drives")) return *refused;
  RefreshMappedDrives();
  if (options.json) {
    session.Out(Rendered(DrivesOutput(), true));
    return kDone;
  }
  for (const MappedDriveEntry& entry : MappedDriveTable)
    if (IsMapped(entry))
      session.Out(entry.drive + ("\t" + ShownRemoteName(entry.server, entry.share)) + "\n");
  return kDone;
}
