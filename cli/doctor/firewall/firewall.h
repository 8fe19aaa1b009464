#pragma once
// The host's firewall as doctor sees it: whether it lets the adapters' replies in. Every reply
// comes to UDP port 13579 from the adapter's own port, so none is an answer to a request in the
// firewall's eyes: each is a new inbound datagram, which a firewall that is on drops unless an
// exception or a rule allows it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class FirewallVerdict {
  kNotExamined,  // no firewall the program can read (none, or not readable by this user)
  kOff,
  kAllows,
  kDrops,
  kCannotTell,  // read, but beyond what the program understands of it
};

// A command that lets the replies in, and what it does where that is not plain from it (such as
// "remove that rule"); empty for a command that only opens the port.
struct FirewallCommand {
  FirewallCommand(std::string command, std::string does = {})
      : command(std::move(command)), does(std::move(does)) {}
  std::string command;
  std::string does;
  bool operator==(const FirewallCommand& other) const {
    return command == other.command && does == other.does;
  }
};

struct FirewallFinding {
  FirewallVerdict verdict = FirewallVerdict::kNotExamined;
  std::string said = "not examined";           // what was found: a sentence without its full stop
  std::vector<FirewallCommand> allowCommands;  // what lets the replies in, each one enough
};

// "Firewall: ..." for doctor's report, with its line end.
std::string FirewallLine(const FirewallFinding& finding);
// The firewall among the causes of silence: its first line, then one line for each command that
// allows the replies; nothing when the firewall is known to let them in.
std::vector<std::string> FirewallCause(const FirewallFinding& finding);

// The commands that allow UDP port 13579 with ufw and with firewalld, each where its program is
// installed (ProgramInstalled).
std::vector<FirewallCommand> LinuxAllowCommands();

// Whether a program of this name is installed: by default HostHasProgram; tests install their
// own answer.
using ProgramQuery = std::function<bool(const std::string& program)>;
bool ProgramInstalled(const std::string& program);
// Installs a query (an empty one restores the host's) and returns the one it replaces.
ProgramQuery SetProgramQuery(ProgramQuery query);
// The platform's answer: an executable of that name in the system's program directories.
bool HostHasProgram(const std::string& program);

// What doctor asks of the firewall: by default ExamineHostFirewall; tests install their own.
using FirewallExamination = std::function<FirewallFinding()>;
FirewallFinding ExamineFirewall();
// Installs an examination (an empty one restores the host's) and returns the one it replaces.
FirewallExamination SetFirewallExamination(FirewallExamination examination);

// The platform's reading of its firewall (firewall_win32.cpp, firewall_posix.cpp).
FirewallFinding ExamineHostFirewall();
