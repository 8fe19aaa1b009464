/*
 * Builds a Session from the options, the platform and the two streams. It reads the password file,
 * prints the command line's warnings, then hands the session to the chosen command's runner and
 * returns that runner's exit status.
 */
#include "cli/run_command.h"

#include "cli/command_line/given_password_file.h"
#include "cli/command_line/usage.h"
#include "cli/device/device_commands.h"
#include "cli/device/open_command.h"
#include "cli/doctor/doctor.h"
#include "cli/drive_jobs/drive_jobs.h"
#include "cli/search_modes/search_modes.h"
#include "cli/output/report.h"
#include "cli/watch/watch.h"

ExitStatus RunCommand(CliOptions& options, const CliPlatform& platform, std::FILE* out,
                      std::FILE* err) {
  Session session(options, platform, out, err);
  // The password file is read once, before anything is sent; a refusal changes nothing.
  if (const auto error = ReadGivenPasswordFile(options))
    return session.Fail(FailureKind::kUsage, *error);
  // The loop runs after ReadGivenPasswordFile, so a warning that the file's reading appended to
  // options.warnings is printed too.
  for (const std::string& warning : options.warnings)
    session.Err("dunmere-cli: warning: " + warning + "\n");
  switch (options.command) {
    case CliCommand::kSearch: return RunSearch(session);
    case CliCommand::kShares: return RunShares(session);
    case CliCommand::kDhcp: return RunDhcp(session);
    case CliCommand::kStatic: return RunStatic(session);
    case CliCommand::kDoctor: return RunDoctor(session);
    case CliCommand::kWatch: return RunWatch(session);
    case CliCommand::kMap: return RunMap(session);
    case CliCommand::kUnmap: return RunUnmap(session);
    case CliCommand::kDrives: return RunDrives(session);
    case CliCommand::kOpen: return RunOpen(session);
    // Help and version write their text and return kDone without opening any endpoint.
    case CliCommand::kHelp: session.Out(UsageText()); return kDone;
    case CliCommand::kVersion: session.Out("dunmere-cli " DUNMERE_VERSION_TEXT "\n"); return kDone;
  }
  return session.Fail(FailureKind::kUsage, "no such command");  // an enumerator that no case names
}
