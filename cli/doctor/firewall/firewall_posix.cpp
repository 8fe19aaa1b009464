// The host's nftables ruleset, as `nft list ruleset` prints it, where it can be read: as root,
// with nft installed. Nothing is linked for it; nft runs only then.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "cli/doctor/firewall/firewall.h"
#include "cli/doctor/firewall/nftables_ruleset.h"

extern char** environ;

namespace {

// Far beyond a host's ruleset; a listing that long is not read to its end.
constexpr size_t kLongestListing = 4 << 20;

// The system's program directories, where a firewall's tools are installed.
constexpr const char* kProgramDirectories[] = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};

std::optional<std::string> ProgramPath(const std::string& program) {
  for (const char* directory : kProgramDirectories) {
    const std::string path = std::string(directory) + "/" + program;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

// What `nft -a list ruleset` printed (each rule with its handle), or nothing when it failed.
std::optional<std::string> ListRuleset(const char* nft) {
  int output[2];
  if (pipe(output) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "nft", handles[] = "-a", list[] = "list", ruleset[] = "ruleset";
  char* argv[] = {name, handles, list, ruleset, nullptr};
  pid_t child;
  const int spawned = posix_spawn(&child, nft, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string listing;
  char buffer[4096];
  ssize_t got = 0;
  while (spawned == 0 && listing.size() < kLongestListing &&
         (got = read(output[0], buffer, sizeof buffer)) > 0)
    listing.append(buffer, size_t(got));
  close(output[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || got != 0)
    return std::nullopt;
  return listing;
}

// Tables of the older iptables, which nft does not list.
bool LegacyIptablesLoaded() {
  std::ifstream names("/proc/net/ip_tables_names");
  std::string name;
  return std::getline(names, name) && !name.empty();
}

FirewallFinding ReadHostFirewall() {
  if (geteuid() != 0)
    return {
        FirewallVerdict::kNotExamined, "not examined: reading the nftables ruleset needs root", {}};
  const std::optional<std::string> nft = ProgramPath("nft");
  if (!nft)
    return {
        FirewallVerdict::kNotExamined, "not examined: nft (package nftables) is not installed", {}};
  const std::optional<std::string> listing = ListRuleset(nft->c_str());
  if (!listing) return {FirewallVerdict::kCannotTell, "cannot tell: nft list ruleset failed", {}};
  if (LegacyIptablesLoaded())
    return {FirewallVerdict::kCannotTell,
            "cannot tell: tables of iptables-legacy are loaded (/proc/net/ip_tables_names), which "
            "nft does not list",
            {}};
  return ReadNftablesRuleset(*listing);
}

}  // namespace

FirewallFinding ExamineHostFirewall() {
  FirewallFinding finding = ReadHostFirewall();  // the fix for the rule that drops, if known
  for (FirewallCommand& command : LinuxAllowCommands())
    finding.allowCommands.push_back(std::move(command));
  return finding;
}

bool HostHasProgram(const std::string& program) {
  return ProgramPath(program).has_value();
}
