#include "cli/command_line/command_line_parser.h"

#include <vector>

#include "cli/command_line/argument_values.h"
#include "cli/command_line/command_table.h"
#include "cli/command_line/near_miss.h"
#include "cli/command_line/address_argument.h"
#include "net/link_values.h"

namespace {

using O = OptionId;

// An option's name with its dashes ("--netmask", "-h"), by which it is told from a value.
bool IsOption(const std::string& text) {
  return (text.size() > 2 && text.rfind("--", 0) == 0) || text == "-h";
}

// "--gateway" of "--gateway=10.0.0.1".
std::string OptionName(const std::string& option) {
  return option.substr(0, option.find('='));
}

// The nearest command, option or top-level option to a mistyped one.
std::string NearestCommand(const std::string& text) {
  return DidYouMean(text, Commands().size, [](size_t i) { return Commands().first[i].name; });
}

std::string NearestOption(const std::string& text) {
  return DidYouMean(text, Options().size, [](size_t i) { return Options().first[i].name; });
}

std::string NearestTopLevelOption(const std::string& text) {
  return DidYouMean(text, TopLevelOptions().size,
                    [](size_t i) { return EntryOf(TopLevelOptions().first[i]).name; });
}

// The arguments after the command, as the parser walks them.
struct Walk {
  int argc;
  const char* const* argv;
  int next;  // the index of the argument to read next
  std::vector<std::string> operands;
  uint32_t given;  // the options read so far, a bit each

  bool Given(OptionId option) const { return given >> int(option) & 1; }
  // Whether an argument follows that is no option: a forgotten value never swallows the option
  // after it.
  bool ValueFollows() const { return next < argc && !IsOption(argv[next]); }
};

// The next argument as the option's value, or why there is none.
std::optional<std::string> TakeValue(const std::string& option, Walk& walk, std::string& value) {
  if (walk.next >= walk.argc) return option + " needs a value";
  if (!walk.ValueFollows()) {
    // Appended in place: each + of a temporary costs the Windows exe its own code.
    std::string error = option + " needs a value before ";
    ((error += OptionName(walk.argv[walk.next])) += " (a value that begins with -- is given as ") +=
        option;
    return error += "=VALUE)";
  }
  value = walk.argv[walk.next++];
  return std::nullopt;
}

// Options that exclude each other are refused as soon as the second comes, before its value.
std::optional<std::string> RefuseSecondOfPair(OptionId option, const Walk& walk,
                                              const CliOptions& options) {
  if ((option == O::kBroadcast || option == O::kSweep) && options.searchMode != SearchMode::kGroup)
    return std::string("--broadcast and --sweep exclude each other");
  if ((option == O::kPassword && walk.Given(O::kPasswordFile)) ||
      (option == O::kPasswordFile && walk.Given(O::kPassword)))
    return std::string("--password and --password-file exclude each other: give one of them");
  return std::nullopt;
}

// What giving the option means, before any value of it.
void SetSwitch(OptionId option, CliOptions& options) {
  switch (option) {
    case O::kJson: options.json = true; break;
    case O::kAllInterfaces: options.allInterfaces = true; break;
    case O::kBroadcast: options.searchMode = SearchMode::kBroadcast; break;
    case O::kSweep: options.searchMode = SearchMode::kSweep; break;
    case O::kForce: options.force = true; break;
    case O::kByAddress: options.byAddress = true; break;
    default: break;
  }
}

std::optional<std::string> ReadSeconds(const OptionEntry& option, const std::string& text,
                                       std::optional<int>& milliseconds) {
  milliseconds = MillisecondsWithin(text, *option.range);
  if (milliseconds) return std::nullopt;
  std::string error = option.name;  // appended in place, as in TakeValue
  ((error += " '") += text) += "' is not a number of seconds ";
  return error += option.range->text;
}

std::optional<std::string> ReadAddress(const OptionEntry& option, const std::string& text,
                                       std::optional<AddressOctets>& address) {
  AddressOctets octets;
  if (auto error = ReadAddressArgument(option.name, text, octets)) return error;
  address = octets;
  return std::nullopt;
}

std::optional<std::string> StoreValue(const OptionEntry& option, const std::string& value,
                                      CliOptions& options) {
  switch (option.id) {
    case O::kBind: return ReadAddress(option, value, options.bindAddress);
    case O::kTarget:
      if (auto error = ReadAddress(option, value, options.targetAddress)) return error;
      return CheckTarget(*options.targetAddress);
    case O::kTimeout: return ReadSeconds(option, value, options.listenMs);
    case O::kWait: return ReadSeconds(option, value, options.waitMs);
    case O::kInterval: return ReadSeconds(option, value, options.intervalMs);
    case O::kSweep: return ReadSweepNetwork(value, options);
    case O::kPassword: options.password = value; break;
    case O::kPasswordFile: options.passwordFile = value; break;
    case O::kUser: options.user = value; break;
    case O::kIp: options.newIp = value; break;
    case O::kNetmask: options.newNetmask = value; break;
    case O::kGateway: options.newGateway = value; break;
    default: break;
  }
  return std::nullopt;
}

// One option of the command and its value: attached ("--timeout=2"), or the next argument.
std::optional<std::string> ReadOption(const OptionEntry& option,
                                      std::optional<std::string> attached, Walk& walk,
                                      CliOptions& options) {
  if (auto error = RefuseSecondOfPair(option.id, walk, options)) return error;
  walk.given |= uint32_t{1} << int(option.id);
  SetSwitch(option.id, options);
  if (option.kind == ValueKind::kNone) {
    if (attached) return option.name + std::string(" takes no value");
    return std::nullopt;
  }
  // An optional value is attached, or the next argument when it has no dash.
  if (option.kind == ValueKind::kOptionalNetwork && !attached &&
      !(walk.next < walk.argc && walk.argv[walk.next][0] != '-'))
    return std::nullopt;
  std::string value;
  if (attached)
    value = *attached;
  else if (auto error = TakeValue(option.name, walk, value))
    return error;
  return StoreValue(option, value, options);
}

// The options and operands after the command, until the end or --help.
std::optional<std::string> ReadArguments(const CommandEntry& command, Walk& walk,
                                         CliOptions& options) {
  const size_t operandCount = OperandCount(command);
  while (walk.next < walk.argc) {
    std::string argument = walk.argv[walk.next++];
    // "--name=value", the usual long form: the value is all after the first '='.
    std::optional<std::string> attached;
    const size_t equals = argument.find('=');
    if (IsOption(argument) && equals != std::string::npos) {
      attached = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const OptionEntry* option = FindOption(argument == "-h" ? "--help" : argument);
    if (option && option->id == O::kHelp) {
      options.command = CliCommand::kHelp;
      return std::nullopt;
    }
    if (option && TakesOption(command, option->id)) {
      if (auto error = ReadOption(*option, attached, walk, options)) return error;
    } else if (argument.rfind("-", 0) != 0 && walk.operands.size() < operandCount) {
      walk.operands.push_back(argument);
    } else {
      return "unexpected argument '" + argument + "'" +
             (IsOption(argument) ? NearestOption(argument) : "");
    }
  }
  return std::nullopt;
}

// The options that exclude each other wherever they come, and watch's interval.
std::optional<std::string> CheckOptionsTogether(CliOptions& options) {
  if (options.allInterfaces && options.bindAddress)
    return std::string("--all-interfaces and --bind exclude each other");
  if (options.searchMode != SearchMode::kGroup && (options.allInterfaces || options.targetAddress))
    return std::string("--broadcast and --sweep take neither --all-interfaces nor --target");
  if (options.command == CliCommand::kDoctor && (options.bindAddress || options.targetAddress))
    return std::string("doctor searches from every interface: it takes no --bind or --target");
  if (options.command == CliCommand::kWatch) {
    // Searches never overlap: an interval shorter than one search is that search's time.
    const int searchMs = options.listenMs.value_or(kListeningSearchMs);
    if (options.intervalMs && *options.intervalMs < searchMs) {
      options.warnings.push_back("--interval " + SecondsText(*options.intervalMs) +
                                 " is shorter than one search: searching every " +
                                 SecondsText(searchMs) + " s");
      options.intervalMs = searchMs;
    }
  }
  return std::nullopt;
}

// "map needs DRIVE ADDR SHARE", or the one operand missing.
std::string MissingOperands(const CommandEntry& command) {
  const size_t count = OperandCount(command);
  if (count == 1)
    return command.operands[0] == Operand::kDrive ? "missing drive letter"
                                                  : "missing adapter address";
  std::string text = command.name + std::string(" needs");
  for (size_t i = 0; i < count; ++i) {
    text += " ";
    text += OperandName(command.operands[i]);
  }
  return text;
}

std::optional<std::string> ReadOperands(const CommandEntry& command,
                                        const std::vector<std::string>& given,
                                        CliOptions& options) {
  const size_t count = OperandCount(command);
  if (given.size() < count) return MissingOperands(command);
  for (size_t i = 0; i < count; ++i) {
    if (command.operands[i] == Operand::kDrive) {
      const auto drive = DriveNameFromArgument(given[i]);
      if (!drive) return "'" + given[i] + "' is not a drive letter";
      options.drive = *drive;
    } else if (command.operands[i] == Operand::kAdapter) {
      if (auto error = ReadAdapterArgument(given[i], options)) return error;
    } else {
      options.share = given[i];
    }
  }
  return std::nullopt;
}

// "static needs --ip, --netmask and --gateway", for those of the command's required options
// that are missing.
std::optional<std::string> CheckRequiredOptions(const CommandEntry& command, const Walk& walk) {
  std::vector<std::string> missing;
  for (const SynopsisItem& item : command.items)
    if (item.presence == Presence::kRequired && !walk.Given(item.options[0]))
      missing.push_back(EntryOf(item.options[0]).name);
  if (missing.empty()) return std::nullopt;
  std::string list = missing.back();
  if (missing.size() > 1) list = missing[missing.size() - 2] + " and " + list;
  if (missing.size() > 2) list = missing[0] + ", " + list;
  return command.name + std::string(" needs ") + list;
}

// What the whole command line says, once every argument is read.
std::optional<std::string> CheckCommandLine(const CommandEntry& command, const Walk& walk,
                                            CliOptions& options) {
  if (auto error = CheckOptionsTogether(options)) return error;
  if (auto error = ReadOperands(command, walk.operands, options)) return error;
  const bool sends =
      command.reach == Reach::kSearches ||
      (command.reach == Reach::kSearchesForIdentity && (options.identity || !options.name.empty()));
  if (!sends && (options.bindAddress || options.targetAddress || options.listenMs))
    return command.name +
           std::string(" sends nothing on the LAN: no --bind, --target or --timeout");
  if (options.user.size() > size_t(kCredentialChars))
    return "the user name has more than " + std::to_string(kCredentialChars) + " characters";
  if (options.password) {
    if (auto error = PasswordLengthError(*options.password)) return error;
  }
  return CheckRequiredOptions(command, walk);
}

}  // namespace

std::optional<std::string> ParseCommandLine(int argc, const char* const argv[],
                                            CliOptions& options) {
  options = CliOptions();
  if (argc < 2) return std::string("missing command");
  const std::string verb = argv[1];
  if (verb == "--help" || verb == "-h" || verb == "help") return std::nullopt;
  if (verb == "--version") {
    options.command = CliCommand::kVersion;
    return std::nullopt;
  }
  const CommandEntry* command = FindCommand(verb);
  if (!command)
    return "unknown command '" + verb + "'" +
           (IsOption(verb) ? NearestTopLevelOption(verb) : NearestCommand(verb));
  options.command = command->command;
  Walk walk{argc, argv, 2, {}, 0};
  if (auto error = ReadArguments(*command, walk, options)) return error;
  if (options.command == CliCommand::kHelp) return std::nullopt;
  return CheckCommandLine(*command, walk, options);
}
