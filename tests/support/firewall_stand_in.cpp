/*
 * Builds a firewall state for tests from an environment-style value. Null, or anything other than
 * off, on or exception, gives nothing. Otherwise there is one private profile, enabled unless off,
 * and for exception an inbound UDP rule for the program on the adapter port.
 */
#include "tests/support/firewall_stand_in.h"

#include <cstring>

#include "net/protocol.h"

std::optional<WindowsFirewallState> FirewallStandIn(const char* value, const std::string& program) {
  if (!value) return std::nullopt;
  const bool off = std::strcmp(value, "off") == 0, on = std::strcmp(value, "on") == 0,
             exception = std::strcmp(value, "exception") == 0;
  if (!off && !on && !exception) return std::nullopt;
  constexpr long kPrivateProfile = 2;
  WindowsFirewallState state;
  state.api = WindowsFirewallInterface::kPolicy;
  state.current.push_back({"private", kPrivateProfile, !off, false, false});
  if (exception) {
    WindowsFirewallRule rule;
    rule.name = "Dunmere";
    rule.program = program;
    rule.protocol = WindowsFirewallRule::kUdp;
    rule.localPorts = std::to_string(kAdapterPort);
    state.inboundRules.push_back(rule);
  }
  return state;
}
