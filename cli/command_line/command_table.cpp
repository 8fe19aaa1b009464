#include "cli/command_line/command_table.h"

#include <algorithm>
#include <iterator>

namespace {

using O = OptionId;
using V = ValueKind;

// In this order the nearest of equally near names is suggested for a mistyped option.
constexpr OptionSpec kOptions[] = {
    {O::kJson, "--json", V::kNone, "", nullptr},
    {O::kBind, "--bind", V::kAddress, "ADDR", nullptr},
    {O::kTarget, "--target", V::kAddress, "ADDR", nullptr},
    {O::kTimeout, "--timeout", V::kSeconds, "S", &kTimeoutSeconds},
    {O::kAllInterfaces, "--all-interfaces", V::kNone, "", nullptr},
    {O::kBroadcast, "--broadcast", V::kNone, "", nullptr},
    {O::kSweep, "--sweep", V::kOptionalNetwork, "CIDR", nullptr},
    {O::kPassword, "--password", V::kText, "P", nullptr},
    {O::kUser, "--user", V::kText, "U", nullptr},
    {O::kIp, "--ip", V::kText, "I", nullptr},
    {O::kNetmask, "--netmask", V::kText, "M", nullptr},
    {O::kGateway, "--gateway", V::kText, "G", nullptr},
    {O::kHelp, "--help", V::kNone, "", nullptr},
    {O::kPasswordFile, "--password-file", V::kFile, "FILE", nullptr},
    {O::kVersion, "--version", V::kNone, "", nullptr},
    {O::kWait, "--wait", V::kSeconds, "S", &kWaitSeconds},
    {O::kForce, "--force", V::kNone, "", nullptr},
    {O::kInterval, "--interval", V::kSeconds, "S", &kIntervalSeconds},
    {O::kByAddress, "--by-address", V::kNone, "", nullptr},
};

// Taken by every command: the output's form, help, and the network options, which a command
// that sends nothing refuses with its reason once the command line is read.
constexpr OptionId kEveryCommandsOptions[] = {O::kJson, O::kHelp, O::kBind, O::kTarget,
                                              O::kTimeout};

constexpr OptionId kTopLevelOptions[] = {O::kHelp, O::kVersion};

using P = Presence;
constexpr SynopsisItem kNetwork{P::kNetworkOptions, {O::kBind, O::kTarget, O::kTimeout}};
constexpr SynopsisItem kJson{P::kOptional, {O::kJson}};
constexpr SynopsisItem kPasswords{P::kOptional, {O::kPassword, O::kPasswordFile}};
constexpr SynopsisItem kWait{P::kOptional, {O::kWait}};

constexpr SynopsisItem kSearchItems[] = {
    {P::kOptional, {O::kAllInterfaces, O::kBroadcast, O::kSweep}}, kNetwork, kJson};
constexpr SynopsisItem kDoctorItems[] = {{P::kOptional, {O::kTimeout}}, kJson};
constexpr SynopsisItem kWatchItems[] = {{P::kOptional, {O::kInterval}}, kNetwork, kJson};
constexpr SynopsisItem kSharesItems[] = {kNetwork, kJson};
constexpr SynopsisItem kDhcpItems[] = {kPasswords, kWait, kNetwork, kJson};
constexpr SynopsisItem kStaticItems[] = {{P::kRequired, {O::kIp}},
                                         {P::kRequired, {O::kNetmask}},
                                         {P::kRequired, {O::kGateway}},
                                         {P::kOptional, {O::kForce}},
                                         kPasswords,
                                         kWait,
                                         kNetwork,
                                         kJson};
constexpr SynopsisItem kMapItems[] = {
    {P::kOptional, {O::kByAddress}}, {P::kOptional, {O::kUser}}, kPasswords, kNetwork, kJson};
constexpr SynopsisItem kJsonOnly[] = {kJson};

using C = CliCommand;
using A = Operand;
using R = Reach;
// In the order of --help's synopsis, which is also the order in which the nearest of equally
// near names is suggested for a mistyped command.
constexpr CommandSpec kCommands[] = {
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

TableSpan<CommandSpec> Commands() {
  return SpanOf(kCommands);
}

TableSpan<OptionSpec> Options() {
  return SpanOf(kOptions);
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

const CommandSpec* FindCommand(CliCommand command) {
  for (const CommandSpec& spec : kCommands)
    if (spec.command == command) return &spec;
  return nullptr;
}

const OptionSpec& SpecOf(OptionId option) {
  return *std::find_if(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionSpec& spec) { return spec.id == option; });
}

bool InSynopsis(const CommandSpec& command, OptionId option) {
  for (const SynopsisItem& item : command.items)
    if (std::find(std::begin(item.options), std::end(item.options), option) !=
        std::end(item.options))
      return true;
  return false;
}

bool TakesOption(const CommandSpec& command, OptionId option) {
  return InSynopsis(command, option) ||
         std::find(std::begin(kEveryCommandsOptions), std::end(kEveryCommandsOptions), option) !=
             std::end(kEveryCommandsOptions);
}

size_t OperandCount(const CommandSpec& command) {
  size_t count = 0;
  while (count < std::size(command.operands) && command.operands[count] != Operand::kNone) ++count;
  return count;
}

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
