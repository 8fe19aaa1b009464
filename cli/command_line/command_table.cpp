/*
 * Holds the option and command tables that the parser looks up and the synopsis is built from.
 * Each option row gives its name, id, kind of value, placeholder and seconds range. Each command
 * row gives its operands, whether it sends on the LAN, and the option groups of its synopsis.
 * Lookups scan the tables in order, except EntryOf, which indexes kOptions by OptionId and depends
 * on the compile-time order check. TakesOption joins the options every command accepts with those
 * a command's synopsis names.
 */
#include "cli/command_line/command_table.h"

#include <iterator>

namespace {

using O = OptionId;
using V = ValueKind;

// In this order the nearest of equally near names is suggested for a mistyped option.
constexpr OptionEntry kOptions[] = {
    {"--json", O::kJson, V::kNone, "", nullptr},
    {"--bind", O::kBind, V::kAddress, "ADDR", nullptr},
    {"--target", O::kTarget, V::kAddress, "ADDR", nullptr},
    {"--timeout", O::kTimeout, V::kSeconds, "S", &kTimeoutSeconds},
    {"--all-interfaces", O::kAllInterfaces, V::kNone, "", nullptr},
    {"--broadcast", O::kBroadcast, V::kNone, "", nullptr},
    {"--sweep", O::kSweep, V::kOptionalNetwork, "CIDR", nullptr},
    {"--password", O::kPassword, V::kText, "P", nullptr},
    {"--user", O::kUser, V::kText, "U", nullptr},
    {"--ip", O::kIp, V::kText, "I", nullptr},
    {"--netmask", O::kNetmask, V::kText, "M", nullptr},
    {"--gateway", O::kGateway, V::kText, "G", nullptr},
    {"--help", O::kHelp, V::kNone, "", nullptr},
    {"--password-file", O::kPasswordFile, V::kFile, "FILE", nullptr},
    {"--version", O::kVersion, V::kNone, "", nullptr},
    {"--wait", O::kWait, V::kSeconds, "S", &kWaitSeconds},
    {"--force", O::kForce, V::kNone, "", nullptr},
    {"--interval", O::kInterval, V::kSeconds, "S", &kIntervalSeconds},
    {"--by-address", O::kByAddress, V::kNone, "", nullptr},
};

// The options are in the order of OptionId, after kNone, so that an option's row is found by it.
constexpr bool OptionsInTheirIdsOrder() {
  // Row i must hold id i + 1 because id 0 is kNone: --json at index 0 is id 1, and --bind at index
  // 1 is id 2.
  for (size_t i = 0; i < std::size(kOptions); ++i)
    if (size_t(kOptions[i].id) != i + 1) return false;
  return true;
}
// A reordered or inserted row fails to compile, so EntryOf can never return another option's row.
static_assert(OptionsInTheirIdsOrder(), "kOptions is indexed by OptionId");
// Ids run from 1 to the table's size, so a size below 32 keeps every id a valid shift within the
// 32-bit mask of given options.
static_assert(std::size(kOptions) < 32, "the parser keeps the options given as bits of 32");

// Taken by every command: the output's form, help, and the network options, which a command
// that sends nothing refuses with its reason once the command line is read.
constexpr OptionId kEveryCommandsOptions[] = {O::kJson, O::kHelp, O::kBind, O::kTarget,
                                              O::kTimeout};

// These lists feed only the suggestion for a mistyped first argument that looks like an option.
constexpr OptionId kTopLevelOptions[] = {O::kHelp, O::kVersion};

using P = Presence;
// Shared by the commands that send: bind, target and timeout shown together as the network
// options.
constexpr SynopsisItem kNetwork{P::kNetworkOptions, {O::kBind, O::kTarget, O::kTimeout}};
constexpr SynopsisItem kJson{P::kOptional, {O::kJson}};
constexpr SynopsisItem kPasswords{P::kOptional, {O::kPassword, O::kPasswordFile}};
constexpr SynopsisItem kWait{P::kOptional, {O::kWait}};

// --broadcast and --sweep sit in one group with --all-interfaces. The parser refuses the mixes of
// these at its own stage.
constexpr SynopsisItem kSearchItems[] = {
    {P::kOptional, {O::kAllInterfaces, O::kBroadcast, O::kSweep}}, kNetwork, kJson};
constexpr SynopsisItem kDoctorItems[] = {{P::kOptional, {O::kTimeout}}, kJson};
constexpr SynopsisItem kWatchItems[] = {
    {P::kOptional, {O::kInterval}}, {P::kOptional, {O::kBroadcast, O::kSweep}}, kNetwork, kJson};
constexpr SynopsisItem kSharesItems[] = {kNetwork, kJson};
constexpr SynopsisItem kDhcpItems[] = {kPasswords, kWait, kNetwork, kJson};
// Each required item names a single option, since the parser checks only an item's first option
// for presence.
constexpr SynopsisItem kStaticItems[] = {{P::kRequired, {O::kIp}},
                                         {P::kRequired, {O::kNetmask}},
                                         {P::kRequired, {O::kGateway}},
                                         {P::kOptional, {O::kForce}},
                                         kPasswords,
                                         kWait,
                                         kNetwork,
                                         kJson};
// map adds --by-address and --user to the password pair, and its three operands come in the row
// below.
constexpr SynopsisItem kMapItems[] = {
    {P::kOptional, {O::kByAddress}}, {P::kOptional, {O::kUser}}, kPasswords, kNetwork, kJson};
constexpr SynopsisItem kJsonOnly[] = {kJson};

using C = CliCommand;
using A = Operand;
using R = Reach;
// In the order of --help's synopsis, which is also the order in which the nearest of equally
// near names is suggested for a mistyped command.
constexpr CommandEntry kCommands[] = {
    {C::kSearch, "search", {}, R::kSearches, SpanOf(kSearchItems)},
    {C::kDoctor, "doctor", {}, R::kSearches, SpanOf(kDoctorItems)},
    {C::kWatch, "watch", {}, R::kSearches, SpanOf(kWatchItems)},
    {C::kShares, "shares", {A::kAdapter}, R::kSearches, SpanOf(kSharesItems)},
    {C::kDhcp, "dhcp", {A::kAdapter}, R::kSearches, SpanOf(kDhcpItems)},
    {C::kStatic, "static", {A::kAdapter}, R::kSearches, SpanOf(kStaticItems)},
    {C::kMap, "map", {A::kDrive, A::kAdapter, A::kShare}, R::kSearches, SpanOf(kMapItems)},
    {C::kUnmap, "unmap", {A::kDrive}, R::kSendsNothing, SpanOf(kJsonOnly)},
    {C::kDrives, "drives", {}, R::kSendsNothing, SpanOf(kJsonOnly)},
    // open searches only to find an adapter by its identity, so the synopsis leaves the network
    // options to the text.
    {C::kOpen, "open", {A::kAdapter}, R::kSearchesForIdentity, SpanOf(kJsonOnly)},
};

}  // namespace

TableSpan<CommandEntry> Commands() {
  return SpanOf(kCommands);
}

TableSpan<OptionEntry> Options() {
  return SpanOf(kOptions);
}

// Takes the first row whose name matches exactly and returns nullptr for an unknown name, which
// the parser reports with a suggestion.
const CommandEntry* FindCommand(const std::string& name) {
  for (const CommandEntry& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

// kHelp and kVersion have no row, so they give nullptr.
const CommandEntry* FindCommand(CliCommand command) {
  for (const CommandEntry& entry : kCommands)
    if (entry.command == command) return &entry;
  return nullptr;
}

// The option must be one of the ids in kOptions, not kNone.
const OptionEntry& EntryOf(OptionId option) {
  return kOptions[size_t(option) - 1];
}

// Looks through every item of the command's synopsis, whatever its presence.
bool InSynopsis(const CommandEntry& command, OptionId option) {
  for (const SynopsisItem& item : command.items)
    for (const OptionId named : item.options)
      if (named == option) return true;
  return false;
}

// --bind passes here for unmap, which then has it refused after the whole command line is read,
// because unmap sends nothing.
bool TakesOption(const CommandEntry& command, OptionId option) {
  for (const OptionId everyCommands : kEveryCommandsOptions)
    if (everyCommands == option) return true;
  return InSynopsis(command, option);
}

// Counts the operand slots up to the first kNone or the array's end: map gives 3, and search gives
// 0.
size_t OperandCount(const CommandEntry& command) {
  size_t count = 0;
  while (count < std::size(command.operands) && command.operands[count] != Operand::kNone) ++count;
  return count;
}

// The placeholders of a message such as "map needs DRIVE ADDR SHARE". kNone gives an empty name.
const char* OperandName(Operand operand) {
  switch (operand) {
    case Operand::kDrive: return "DRIVE";
    case Operand::kAdapter: return "ADDR";
    case Operand::kShare: return "SHARE";
    case Operand::kNone: break;
  }
  return "";
}

TableSpan<OptionId> TopLevelOptions() {
  return SpanOf(kTopLevelOptions);
}
