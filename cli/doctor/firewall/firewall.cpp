/*
 * Renders a FirewallFinding as the report's firewall line and as the lines naming it among the
 * causes of silence, and keeps two replaceable hooks in function-local statics: the firewall
 * examination and the query whether a program is installed. An empty hook falls through to
 * ExamineHostFirewall or HostHasProgram, and each setter returns the hook it replaced.
 * LinuxAllowCommands asks through ProgramInstalled, so an installed query decides which commands
 * are offered.
 */
#include "cli/doctor/firewall/firewall.h"

#include <utility>

#include "net/protocol.h"

namespace {

FirewallExamination& InstalledExamination() {
  static FirewallExamination examination;
  return examination;
}

ProgramQuery& InstalledProgramQuery() {
  static ProgramQuery query;
  return query;
}

}  // namespace

std::string FirewallLine(const FirewallFinding& finding) {
  return "Firewall: " + finding.said + "\n";
}

std::vector<std::string> FirewallCause(const FirewallFinding& finding) {
  if (finding.verdict == FirewallVerdict::kOff || finding.verdict == FirewallVerdict::kAllows)
    return {};
  const std::string cause =
      std::string(finding.verdict == FirewallVerdict::kDrops ? "the firewall of this host drops"
                                                             : "a firewall on this host drops") +
      " the adapters' replies, inbound UDP to port " + std::to_string(kAdapterPort);
  if (finding.allowCommands.empty()) return {cause + ": allow them in that firewall"};
  std::vector<std::string> lines = {cause + "; to allow them (as administrator):"};
  for (const FirewallCommand& allow : finding.allowCommands)
    lines.push_back(std::string(lines.size() == 1 ? "    " : "    or ") +
                    (allow.does.empty() ? "" : allow.does + ": ") + allow.command);
  return lines;
}

std::vector<FirewallCommand> LinuxAllowCommands() {
  const std::string port = std::to_string(kAdapterPort) + "/udp";
  std::vector<FirewallCommand> commands;
  // Each tool's command is offered only where the tool is found; with neither, the list is empty.
  if (ProgramInstalled("ufw")) commands.emplace_back("sudo ufw allow " + port);
  if (ProgramInstalled("firewall-cmd"))
    commands.emplace_back("sudo firewall-cmd --permanent --add-port=" + port +
                          " && sudo firewall-cmd --reload");
  return commands;
}

bool ProgramInstalled(const std::string& program) {
  return InstalledProgramQuery() ? InstalledProgramQuery()(program) : HostHasProgram(program);
}

ProgramQuery SetProgramQuery(ProgramQuery query) {
  return std::exchange(InstalledProgramQuery(), std::move(query));
}

FirewallFinding ExamineFirewall() {
  return InstalledExamination() ? InstalledExamination()() : ExamineHostFirewall();
}

FirewallExamination SetFirewallExamination(FirewallExamination examination) {
  return std::exchange(InstalledExamination(), std::move(examination));
}
