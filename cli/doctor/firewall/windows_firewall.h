#pragma once
// Windows Firewall as its interfaces report it, and what that means for the adapters' replies
// to this program: the firewall manager of XP Service Pack 2 and Server 2003 Service Pack 1, the
// firewall policy from Vista on. Pure: firewall_win32.cpp asks the system. Rules are read for
// their program, protocol, local ports and profiles; their remote addresses and interfaces are
// not (the adapters are on the local subnet).

#include <string>
#include <vector>

#include "cli/doctor/firewall/firewall.h"

enum class WindowsFirewallInterface { kNone, kManager, kPolicy };

// A profile in force for the current network.
struct WindowsFirewallProfile {
  std::string name;  // "domain", "private", "public"; on XP "domain", "standard"
  long type = 0;     // its bit in a rule's profiles
  bool on = false;
  bool blocksAllInbound = false;  // XP: "Don't allow exceptions"
  bool allowsInboundByDefault = false;
};

// An inbound rule. XP's exceptions, for a program or for a port, are rules for every profile.
struct WindowsFirewallRule {
  std::string name;
  std::string program;     // empty: every program
  std::string localPorts;  // "*", "13579", "1000-2000,13579"; empty: every port
  long protocol = kAnyProtocol;
  long profiles = kAllProfiles;
  bool enabled = true;
  bool allows = true;  // else it blocks

  static constexpr long kUdp = 17;
  static constexpr long kAnyProtocol = 256;
  static constexpr long kAllProfiles = 0x7FFFFFFF;
};

struct WindowsFirewallState {
  WindowsFirewallInterface api = WindowsFirewallInterface::kNone;
  std::string failure;  // what did not answer, where the interface failed midway
  std::vector<WindowsFirewallProfile> current;
  std::vector<WindowsFirewallRule> inboundRules;
};

// What the state means for the replies to `program` (this program's path), with the command
// that lets them in.
FirewallFinding WindowsFirewallFinding(const WindowsFirewallState& state,
                                       const std::string& program);

// The netsh command that allows UDP port 13579 from the local subnet to every program; empty
// where there is no firewall interface.
std::string WindowsAllowCommand(WindowsFirewallInterface api);
