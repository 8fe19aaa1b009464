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

// What a drive call did, as one line: the window's text, and where.
// `remote` goes into JSON as it is, `shownRemote` into text.
ExitStatus ReportDriveDone(const Session& session, const char* done, const std::string& remote,
                           const std::string& shownRemote) {
  const CliOptions& options = session.Options();
  if (options.json)
    session.Out(Rendered(DriveOutcomeOutput(done, options.drive, remote), true));
  else if (remote.empty())
    session.Out(std::string(done) + "\n");
  else
    session.Out(std::string(done) + " " + options.drive + " is " + shownRemote + ".\n");
  return kDone;
}

// The system's words for a drive call's code, as they came.
std::string SystemText(uint32_t code) {
  DriveSystem& drives = ActiveDriveSystem();
  return code == kErrorExtendedError ? drives.ProviderErrorText() : drives.ErrorText(code);
}

// A drive call that failed: what failed (the window's text), the system's code and why, then on
// a line of its own what to do; with --json the code, the reason and the hint as members of
// their own. `asItCame` goes into JSON, `shown` into text.
ExitStatus ReportDriveFailure(const Session& session, const std::string& what, uint32_t code,
                              const MapFailureAdvice& shown, const MapFailureAdvice& asItCame) {
  return session.Fail(FailureKind::kSystem,
                      what + " (system error " + std::to_string(code) + "): " + shown.reason,
                      shown.hint, MapFailureOutput(code, asItCame.reason, asItCame.hint));
}

ExitStatus ReportUnlistedFailure(const Session& session, const char* what, uint32_t code) {
  const std::string systemText = SystemText(code);
  return ReportDriveFailure(session, what, code,
                            AdviceOnDriveFailure(code, EscapedText(systemText)),
                            AdviceOnDriveFailure(code, systemText));
}

// A mapping that failed names the path it tried, so that the name or the address shows.
ExitStatus ReportMapFailure(const Session& session, uint32_t code, const std::string& server,
                            bool byAddress, const std::string& shownRemote) {
  const std::string systemText = SystemText(code);
  MapFailure failure{code, server, byAddress, systemText};
  const MapFailureAdvice asItCame = AdviceOnMapFailure(failure);
  failure.shownServer = EscapedText(server);
  failure.systemText = EscapedText(systemText);
  return ReportDriveFailure(
      session, "Failed to map drive. " + session.Options().drive + " to " + shownRemote, code,
      AdviceOnMapFailure(failure), asItCame);
}

// map, unmap and drives work on Windows networking: a failure where there is none. map and unmap
// refuse the letters the window never offers (A: to C:, local disks) before any change.
std::optional<ExitStatus> RefuseDriveJob(const Session& session, const char* command) {
  if (!session.Platform().host.hasNetworkDrives)
    return session.Fail(FailureKind::kUsage, std::string(command) + " needs Windows");
  const std::string& drive = session.Options().drive;
  if (drive.empty() || IsNetworkDriveLetter(drive[0])) return std::nullopt;
  return session.Fail(FailureKind::kUsage,
                      drive +
                          " is not a letter for a network drive (A: to C: and local disks "
                          "are not)");
}

}  // namespace

// Maps with the credentials of the command line. Given a password, the credentials are known
// before the mapping and one attempt is made; without one, the order is the window's for this
// release, and the prompt is the password typed at the terminal.
ExitStatus RunMap(Session& session) {
  const CliOptions& options = session.Options();
  if (const auto refused = RefuseDriveJob(session, "map")) return *refused;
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
  if (result != kNoError)
    return ReportMapFailure(session, result, server, options.byAddress, shownName);
  return ReportDriveDone(session, "Successfully mapped drive.", remoteName, shownName);
}

ExitStatus RunUnmap(Session& session) {
  if (const auto refused = RefuseDriveJob(session, "unmap")) return *refused;
  const uint32_t result = UnmapDrive(session.Options().drive);
  if (result != kNoError)
    return ReportUnlistedFailure(session, "Unable to disconnect this drive.", result);
  return ReportDriveDone(session, "Umount Disk OK!", "", "");
}

ExitStatus RunDrives(Session& session) {
  const CliOptions& options = session.Options();
  if (const auto refused = RefuseDriveJob(session, "drives")) return *refused;
  if (const uint32_t result = RefreshMappedDrives())
    return ReportUnlistedFailure(session, "Unable to list the mapped drives.", result);
  if (options.json) {
    session.Out(Rendered(DrivesOutput(), true));
    return kDone;
  }
  for (const MappedDriveEntry& entry : MappedDriveTable)
    if (IsMapped(entry))
      session.Out(entry.drive + ("\t" + ShownRemoteName(entry.server, entry.share)) + "\n");
  return kDone;
}
