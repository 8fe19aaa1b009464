/*
 * Decides what Windows Firewall does with the adapters' UDP replies to one program, profile by
 * profile, and reports the worst case. Fit tests one inbound rule against a profile and the
 * program. Judge walks every rule for a profile: a fitting blocking rule, or a rule whose program
 * path holds an unexpanded variable, ends the walk; otherwise the first fitting allowing rule or
 * the profile's default decides. WindowsFirewallFinding judges each current profile, keeps the
 * most severe verdict by Severity, and offers the allow command whenever a firewall interface
 * exists.
 */
#include "cli/doctor/firewall/windows_firewall.h"

#include <algorithm>

#include "net/protocol.h"

namespace {

// Windows compares paths without case; ASCII letters are folded here (the C library's
// tolower is not imported for this).
char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Folded(x) == Folded(y); });
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The port number of text[begin, end): up to five digits; -1 for anything else.
long PortNumber(const std::string& text, size_t begin, size_t end) {
  // Five digits keep the value at most 99999, so the sum cannot overflow; "13579" gives 13579 and
  // "13a" gives -1.
  if (begin >= end || end - begin > 5) return -1;
  long number = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// "*", or a list of ports and ranges; keywords such as "RPC" stand for other ports.
bool PortsHoldAdapterPort(const std::string& ports) {
  if (ports.empty() || ports == "*") return true;
  // `start <= size` lets a trailing comma yield one empty element, which PortNumber turns into -1
  // and the test skips. For "53,13000-14000", 53 fails and 13000..14000 holds 13579, so the result
  // is true.
  for (size_t start = 0; start <= ports.size();) {
    const size_t end = std::min(ports.find(',', start), ports.size());
    const size_t dash = std::min(ports.find('-', start), end);
    const long low = PortNumber(ports, start, dash);
    const long high = dash == end ? low : PortNumber(ports, dash + 1, end);
    // A keyword gives low -1, and "13000-RPC" gives high -1; either way the range cannot hold the
    // port.
    if (low >= 0 && low <= kAdapterPort && kAdapterPort <= high) return true;
    start = end + 1;
  }
  return false;
}

enum class RuleFit { kNone, kFits, kUnknownProgram };

RuleFit Fit(const WindowsFirewallRule& rule, const WindowsFirewallProfile& profile,
            const std::string& program) {
  // `profiles` is a bit mask, so a rule counts only where its bits include this profile's type.
  if (!rule.enabled || (rule.profiles & profile.type) == 0 ||
      (rule.protocol != WindowsFirewallRule::kUdp &&
       rule.protocol != WindowsFirewallRule::kAnyProtocol) ||
      !PortsHoldAdapterPort(rule.localPorts))
    return RuleFit::kNone;
  // An empty program means the rule covers every program.
  if (rule.program.empty() || SameText(rule.program, program)) return RuleFit::kFits;
  // "%ProgramFiles%\..." is expanded by the firewall, not here.
  if (rule.program.find('%') != std::string::npos &&
      SameText(FileName(rule.program), FileName(program)))
    return RuleFit::kUnknownProgram;
  return RuleFit::kNone;
}

// What one profile does with the replies, and the rest of the sentence that says so.
struct ProfileVerdict {
  FirewallVerdict verdict;
  std::string said;
};

ProfileVerdict Judge(const WindowsFirewallProfile& profile,
                     const std::vector<WindowsFirewallRule>& rules, const std::string& program) {
  const std::string replies = " UDP port " + std::to_string(kAdapterPort) + " to " + program;
  // An off profile carries no text; WindowsFirewallFinding writes "off" itself.
  if (!profile.on) return {FirewallVerdict::kOff, ""};
  if (profile.blocksAllInbound)
    return {FirewallVerdict::kDrops, ", and blocks every inbound connection, exceptions included"};
  // Blocking rules win over allowing ones.
  const WindowsFirewallRule* allowing = nullptr;
  // The loop goes on past an allowing rule because a later blocking or unexpandable rule still
  // overrides it; only the first allowing rule is named.
  for (const WindowsFirewallRule& rule : rules) {
    const RuleFit fit = Fit(rule, profile, program);
    if (fit == RuleFit::kUnknownProgram)
      return {FirewallVerdict::kCannotTell, ", and the rule \"" + rule.name +
                                                "\" names its program as " + rule.program +
                                                ", which doctor does not expand"};
    if (fit == RuleFit::kFits && !rule.allows)
      return {FirewallVerdict::kDrops, ", and the rule \"" + rule.name + "\" blocks" + replies};
    if (fit == RuleFit::kFits && !allowing) allowing = &rule;
  }
  if (allowing)
    return {FirewallVerdict::kAllows, ", and the rule \"" + allowing->name + "\" allows" + replies};
  // No rule fits, so the profile's default decides.
  if (profile.allowsInboundByDefault)
    return {FirewallVerdict::kAllows, ", and lets every inbound connection in by default"};
  return {FirewallVerdict::kDrops, ", and no rule allows" + replies};
}

// Drops first, then what cannot be told, what is allowed and, last, a firewall that is off.
int Severity(FirewallVerdict verdict) {
  switch (verdict) {
    case FirewallVerdict::kDrops: return 3;
    case FirewallVerdict::kCannotTell: return 2;
    case FirewallVerdict::kAllows: return 1;
    default: return 0;
  }
}

}  // namespace

std::string WindowsAllowCommand(WindowsFirewallInterface api) {
  const std::string port = std::to_string(kAdapterPort);
  switch (api) {
    case WindowsFirewallInterface::kPolicy:
      return "netsh advfirewall firewall add rule name=\"Dunmere replies\" dir=in action=allow "
             "protocol=UDP localport=" +
             port + " remoteip=localsubnet";
    case WindowsFirewallInterface::kManager:
      return "netsh firewall add portopening protocol=UDP port=" + port +
             " name=\"Dunmere replies\" mode=ENABLE scope=SUBNET profile=ALL";
    case WindowsFirewallInterface::kNone: break;
  }
  return {};
}

FirewallFinding WindowsFirewallFinding(const WindowsFirewallState& state,
                                       const std::string& program) {
  FirewallFinding finding;
  // With no interface, the finding keeps its default verdict and offers no command.
  if (state.api == WindowsFirewallInterface::kNone) {
    finding.said =
        "not examined: this Windows has no firewall interface (Windows Firewall came with XP "
        "Service Pack 2)";
    return finding;
  }
  const std::string command = WindowsAllowCommand(state.api);
  finding.allowCommands = {command};
  // A failure, or an empty list of current profiles, leaves nothing to judge, but the allow
  // command is still offered.
  if (!state.failure.empty() || state.current.empty()) {
    finding.verdict = FirewallVerdict::kCannotTell;
    finding.said = "Windows Firewall did not tell its state: " +
                   (state.failure.empty() ? std::string("no current profile") : state.failure);
    return finding;
  }
  const WindowsFirewallProfile* worst = nullptr;
  // `worst` starts null, so the first profile is always taken, even an off one. A later profile
  // replaces it only when strictly more severe, so ties keep the earlier one; profiles judged
  // kAllows then kDrops end with kDrops.
  ProfileVerdict worstVerdict{FirewallVerdict::kOff, ""};
  for (const WindowsFirewallProfile& profile : state.current) {
    const ProfileVerdict verdict = Judge(profile, state.inboundRules, program);
    if (!worst || Severity(verdict.verdict) > Severity(worstVerdict.verdict)) {
      worst = &profile;
      worstVerdict = verdict;
    }
  }
  finding.verdict = worstVerdict.verdict;
  // `worst` is set here because `current` was checked to be non-empty.
  finding.said = "Windows Firewall is " +
                 std::string(worstVerdict.verdict == FirewallVerdict::kOff ? "off" : "on") +
                 " for the current network (" + worst->name + " profile)" + worstVerdict.said;
  return finding;
}
