#include "cli/run_command.h"

#include "cli/device/device_commands.h"
#include "cli/doctor/doctor.h"
#include "cli/drive_jobs/drive_jobs.h"
#include "cli/search_modes/search_modes.h"
#include "cli/watch/watch.h"

ExitStatus RunCommand(const CliOptions& options, const CliPlatform& platform, std::FILE* out,
                      std::FILE* err) {
  Session session(options, platform, out, err);
  switch (options.command) {
    case CliCommand::kDoctor: return RunDoctor(session);
    case CliCommand::kWatch: return RunWatch(session);
    case CliCommand::kMap:
    case CliCommand::kUnmap:
    case CliCommand::kDrives:
    case CliCommand::kOpen: return RunDriveJob(session);
    case CliCommand::kSearch:
      if (options.searchMode != SearchMode::kGroup) return RunSearchMode(session);
      break;
    default: break;
  }
  return RunDeviceCommand(session);
}
