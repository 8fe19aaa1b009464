#pragma once
// The commands of dunmere-cli and the options each takes, declared once: the parser checks a
// command line against them, and --help's synopsis and the shell's completion words are made
// from them. A new command is a row of command_table.cpp, its runner, and its case in
// run_command.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/command_line/cli_options.h"
#include "cli/command_line/seconds.h"

// A part of a table, for a range-for.
template <typename T>
struct TableSpan {
  const T* first;
  size_t size;
  constexpr const T* begin() const { return first; }
  constexpr const T* end() const { return first + size; }
};

template <typename T, size_t N>
constexpr TableSpan<T> SpanOf(const T (&table)[N]) {
  return {table, N};
}

// kNone ends a short list of them; the others are in the order of the option table.
enum class OptionId : uint8_t {
  kNone,
  kJson,
  kBind,
  kTarget,
  kTimeout,
  kAllInterfaces,
  kBroadcast,
  kSweep,
  kPassword,
  kUser,
  kIp,
  kNetmask,
  kGateway,
  kHelp,
  kPasswordFile,
  kVersion,
  kWait,
  kForce,
  kInterval,
  kByAddress,
};

// What follows an option on the command line.
enum class ValueKind : uint8_t {
  kNone,             // a switch
  kText,             // any text
  kAddress,          // an IPv4 address
  kSeconds,          // decimal seconds within the option's range
  kFile,             // a file's path, read when the command runs
  kOptionalNetwork,  // a network A.B.C.D/N, or none when no argument without a dash follows
};

struct OptionEntry {
  const char* name;  // with its dashes
  OptionId id;
  ValueKind kind;
  char valueName[5];          // the value in the synopsis, such as "S"
  const SecondsRange* range;  // kSeconds: the values taken
};

// The arguments without a dash that a command takes, in their order; kNone ends the list.
enum class Operand : uint8_t { kNone, kDrive, kAdapter, kShare };

// How a place of the synopsis shows: in brackets, bare, or the network options by that name.
enum class Presence : uint8_t { kOptional, kRequired, kNetworkOptions };

// One place of a command's synopsis: an option, or options that exclude each other
// ("--password P | --password-file FILE").
struct SynopsisItem {
  Presence presence;
  OptionId options[3];  // kNone past the last
};

// Whether a command sends anything on the LAN, where the network options would apply.
enum class Reach : uint8_t { kSearches, kSearchesForIdentity, kSendsNothing };

struct CommandEntry {
  CliCommand command;
  const char* name;
  Operand operands[3];  // kNone past the last
  Reach reach;
  TableSpan<SynopsisItem> items;
};

// Every command, in the order of --help's synopsis.
TableSpan<CommandEntry> Commands();
// Every option, each once.
TableSpan<OptionEntry> Options();

// The named ones, or null.
const CommandEntry* FindCommand(const std::string& name);
const OptionEntry* FindOption(const std::string& name);
// The command's row; null for --help and --version, which stand alone.
const CommandEntry* FindCommand(CliCommand command);
const OptionEntry& EntryOf(OptionId option);

// Whether the command's synopsis names the option. Options that every command takes but the
// synopsis leaves out (such as --bind, refused later where nothing is sent) are not named.
bool InSynopsis(const CommandEntry& command, OptionId option);
// Whether the parser takes the option for the command: its synopsis's, and those of every command.
bool TakesOption(const CommandEntry& command, OptionId option);
// How many operands the command takes.
size_t OperandCount(const CommandEntry& command);
// "DRIVE", "ADDR", "SHARE".
const char* OperandName(Operand operand);

// The options that stand alone instead of a command: --help and --version.
TableSpan<OptionId> TopLevelOptions();
