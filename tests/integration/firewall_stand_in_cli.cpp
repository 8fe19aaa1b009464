// Built with dunmere-cli's own main into the exe that firewall_test.sh runs under Wine, where
// Windows Firewall answers nothing useful: before main runs, doctor's examination of the
// firewall is replaced by one that takes the state DUNMERE_TEST_FIREWALL names, and that asks
// the host's firewall, as the shipped exe does, when it names none.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "cli/doctor/firewall/firewall.h"
#include "tests/support/firewall_stand_in.h"

namespace {

FirewallFinding StandInOrHost() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string program(path, length < sizeof path ? length : 0);
  if (const auto state = FirewallStandIn(std::getenv(kFirewallStandInVariable), program))
    return WindowsFirewallFinding(*state, program);
  return ExamineHostFirewall();
}

[[maybe_unused]] const bool installed = (SetFirewallExamination(StandInOrHost), true);

}  // namespace
