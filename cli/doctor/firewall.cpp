/*
 * Turns a FirewallFinding into the report's firewall line, its JSON object and the sentence naming
 * the firewall as a cause of silence. ExamineFirewall runs the examination installed through
 * SetFirewallExamination, held in one function-local static, or the host's own ExamineHostFirewall
 * when that is empty; installing returns the previous one so a caller can put it back.
 */
#include "cli/doctor/firewall.h"

#include <utility>

#include "cli/session/report.h"
#include "net/protocol.h"

namespace {

FirewallExamination& InstalledExamination() {
  static FirewallExamination examination;
  return examination;
}

// These names are the JSON's verdict values; kNotExamined breaks to the shared return, which also
// catches any value outside the enum.
const char* VerdictName(FirewallVerdict verdict) {
  switch (verdict) {
    case FirewallVerdict::kOff: return "off";
    case FirewallVerdict::kAllows: return "allows";
    case FirewallVerdict::kDrops: return "drops";
    case FirewallVerdict::kCannotTell: return "cannotTell";
    case FirewallVerdict::kNotExamined: break;
  }
  return "notExamined";
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  // The separator goes only between parts: {"a", "b"} with " or " gives "a or b", and no parts
  // give an empty string.
  for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
  return joined;
}

}  // namespace

std::string FirewallLine(const FirewallFinding& finding) {
  return "Firewall: " + finding.said + "\n";
}

std::string FirewallJson(const FirewallFinding& finding) {
  std::string json = std::string("{\"verdict\": \"") + VerdictName(finding.verdict) +
                     "\", \"said\": " + JsonString(finding.said.c_str()) + ", \"allowCommands\": [";
  // The first command is found by address, not by text, so two equal commands still get a comma
  // between them.
  for (const std::string& command : finding.allowCommands)
    json += (&command == &finding.allowCommands.front() ? "" : ", ") + JsonString(command.c_str());
  return json + "]}";
}

std::string FirewallCause(const FirewallFinding& finding) {
  // Off or allowing means the firewall is no cause; the empty string tells the caller to leave it
  // out.
  if (finding.verdict == FirewallVerdict::kOff || finding.verdict == FirewallVerdict::kAllows)
    return {};
  const std::string cause =
      std::string(finding.verdict == FirewallVerdict::kDrops ? "the firewall of this host drops"
                                                             : "a firewall on this host drops") +
      " the adapters' replies, inbound UDP to port " + std::to_string(kAdapterPort);
  if (finding.allowCommands.empty()) return cause + ": allow them in that firewall";
  return cause + "; to allow them (as administrator): " + Joined(finding.allowCommands, " or ");
}

std::vector<std::string> LinuxAllowCommands() {
  const std::string port = std::to_string(kAdapterPort) + "/udp";
  return {"sudo ufw allow " + port,
          "sudo firewall-cmd --permanent --add-port=" + port + " && sudo firewall-cmd --reload"};
}

FirewallFinding ExamineFirewall() {
  return InstalledExamination() ? InstalledExamination()() : ExamineHostFirewall();
}

FirewallExamination SetFirewallExamination(FirewallExamination examination) {
  return std::exchange(InstalledExamination(), std::move(examination));
}
