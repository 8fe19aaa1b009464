#pragma once
// A Windows Firewall state for tests, where the real one cannot be asked: Wine's firewall
// interfaces answer nothing useful. Only test programs link it; the shipped exe reads the
// firewall itself and nothing else.

#include <optional>
#include <string>

#include "cli/doctor/firewall/windows_firewall.h"

// The variable that tells the integration tests' build of dunmere-cli which state to take.
constexpr char kFirewallStandInVariable[] = "DUNMERE_TEST_FIREWALL";

// "off", "on" or "exception": the current network's (private) profile off, on with no rule for
// `program`, or on with a rule that allows it UDP port 13579. Nothing for any other value.
std::optional<WindowsFirewallState> FirewallStandIn(const char* value, const std::string& program);
