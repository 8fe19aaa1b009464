#pragma once
// The host's firewall as doctor sees it: whether it lets the adapters' replies in. Every reply
// comes to UDP port 13579 from the adapter's own port, so none is an answer to a request in the
// firewall's eyes: each is a new inbound datagram, which a firewall that is on drops unless an
// exception or a rule allows it.

#include <functional>
#include <string>
#include <vector>

enum class FirewallVerdict {
  kNotExamined,  // no firewall the program can read (none, or not readable by this user)
  kOff,
  kAllows,
  kDrops,
  kCannotTell,  // read, but beyond what the program understands of it
};

struct FirewallFinding {
  FirewallVerdict verdict = FirewallVerdict::kNotExamined;
  std::string said = "not examined";       // what was found: a sentence without its full stop
  std::vector<std::string> allowCommands;  // what lets the replies in on this host
};

// "Firewall: ..." for doctor's report, with its line end.
std::string FirewallLine(const FirewallFinding& finding);
// {"verdict": "drops", "said": "...", "allowCommands": [...]}
std::string FirewallJson(const FirewallFinding& finding);
// The firewall among the causes of silence, with the commands that allow the replies; empty
// when the firewall is known to let them in.
std::string FirewallCause(const FirewallFinding& finding);

// The commands that allow UDP port 13579 with ufw and with firewalld.
std::vector<std::string> LinuxAllowCommands();

// What doctor asks of the firewall: by default ExamineHostFirewall; tests install their own.
using FirewallExamination = std::function<FirewallFinding()>;
FirewallFinding ExamineFirewall();
// Installs an examination (an empty one restores the host's) and returns the one it replaces.
FirewallExamination SetFirewallExamination(FirewallExamination examination);

// The platform's reading of its firewall (firewall_win32.cpp, firewall_posix.cpp).
FirewallFinding ExamineHostFirewall();
