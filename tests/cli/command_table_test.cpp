// The command table against the parser, --help and the completion words made from it: every
// option a command's synopsis names is taken, every other one refused, and each is offered.

#include "cli/command_line/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line/command_line_parser.h"
#include "cli/command_line/completion_words.h"
#include "cli/command_line/usage.h"

namespace {

// A value the parser takes for an option of this kind.
const char* ValidValue(ValueKind kind) {
  // The null default stands for kinds whose option takes no value, so nothing is pushed after such
  // an option's name.
  switch (kind) {
    case ValueKind::kAddress: return "10.0.0.1";
    case ValueKind::kSeconds: return "2";
    case ValueKind::kText: return "x";
    case ValueKind::kFile: return "password.txt";
    default: return nullptr;
  }
}

// The command with its operands and its required options, each with a value that is taken.
std::vector<std::string> ValidCommandLine(const CommandEntry& command) {
  std::vector<std::string> line = {"dunmere-cli", command.name};
  for (size_t i = 0; i < OperandCount(command); ++i)
    line.push_back(command.operands[i] == Operand::kDrive   ? "Q:"
                   : command.operands[i] == Operand::kShare ? "music"
                                                            : "10.0.0.9");
  // Only required items are added, each by the first of its options, so the line is the least the
  // parser must take for this command.
  for (const SynopsisItem& item : command.items) {
    if (item.presence != Presence::kRequired) continue;
    line.push_back(EntryOf(item.options[0]).name);
    line.push_back(ValidValue(EntryOf(item.options[0]).kind));
  }
  return line;
}

// The pointers in argv point into line, which outlives the call. The result is the parser's error
// text, or nullopt when the line is taken.
std::optional<std::string> Parse(const std::vector<std::string>& line, CliOptions& options) {
  std::vector<const char*> argv;
  for (const std::string& argument : line) argv.push_back(argument.c_str());
  return ParseCommandLine(int(argv.size()), argv.data(), options);
}

TEST(CommandTable, TheParserTakesEveryOptionOfACommandsSynopsisAndRefusesTheOthers) {
  const std::string unexpected = "unexpected argument '";
  for (const CommandEntry& command : Commands()) {
    CliOptions o;
    // The bare valid line must parse and select the entry's command before any option is added to
    // it.
    ASSERT_EQ(Parse(ValidCommandLine(command), o), std::nullopt) << command.name;
    EXPECT_EQ(o.command, command.command);
    for (const OptionEntry& option : Options()) {
      if (option.id == OptionId::kHelp) continue;
      SCOPED_TRACE(std::string(command.name) + " " + option.name);
      std::vector<std::string> line = ValidCommandLine(command);
      line.push_back(option.name);
      if (const char* value = ValidValue(option.kind)) line.push_back(value);
      const auto error = Parse(line, o);
      // A refusal is only an error that begins with the unexpected-argument text naming this
      // option. rfind at position 0 tests that prefix, so other errors never count as refusals.
      const bool refused = error && error->rfind(unexpected + option.name + "'", 0) == 0;
      EXPECT_EQ(refused, !TakesOption(command, option.id)) << error.value_or("taken");
      // Being taken is not enough for an option in the synopsis: its line must parse with no error
      // of any kind.
      if (InSynopsis(command, option.id)) {
        EXPECT_EQ(error, std::nullopt);
      }
    }
  }
}

TEST(CommandTable, HelpsSynopsisHasALineForEachCommand) {
  const std::string help = UsageText();
  // This builds the expected head of --help: the first command after "Usage:", each later one
  // after "  or:", in the order of Commands().
  std::string expected;
  const char* lead = "Usage: dunmere-cli ";
  for (const CommandEntry& command : Commands()) {
    expected += lead + CommandSynopsis(command) + "\n";
    lead = "  or:  dunmere-cli ";
  }
  EXPECT_EQ(help.substr(0, expected.size()), expected);
  // Spot checks of the synopsis form: bare required options, bracketed optional ones, alternatives
  // joined by " | ", then [NETWORK OPTIONS] and [--json] last.
  EXPECT_EQ(CommandSynopsis(*FindCommand("static")),
            "static ADDR --ip I --netmask M --gateway G [--force] [--password P | --password-file "
            "FILE] [--wait S] [NETWORK OPTIONS] [--json]");
  EXPECT_EQ(CommandSynopsis(*FindCommand("search")),
            "search [--all-interfaces | --broadcast | --sweep [CIDR]] [NETWORK OPTIONS] [--json]");
  EXPECT_EQ(CommandSynopsis(*FindCommand("map")),
            "map DRIVE ADDR SHARE [--by-address] [--user U] [--password P | --password-file FILE] "
            "[NETWORK OPTIONS] [--json]");
}

// What the protocol does with a password, and when the CLI asks for another.
TEST(CommandTable, HelpSaysThePasswordTravelsInClearToTheGroup) {
  std::string help = UsageText();
  // Joining the lines lets a sentence that --help wraps over two lines still be found.
  for (char& c : help)
    if (c == '\n') c = ' ';
  EXPECT_NE(help.find("sends the password in clear text to the group 224.0.0.1: any host on the "
                      "LAN can read it"),
            std::string::npos);
  EXPECT_NE(help.find("only after a refusal that is the one answer to the login"),
            std::string::npos);
}

std::string Words(const std::vector<const char*>& arguments) {
  return CompletionWords(int(arguments.size()), arguments.data());
}

TEST(CommandTable, CompletionOffersTheCommandsAndEachCommandsOptions) {
  // With no arguments, the commands are offered in table order, then the two global options.
  EXPECT_EQ(Words({}),
            "search\ndoctor\nwatch\nshares\ndhcp\nstatic\nmap\nunmap\ndrives\nopen\n--help\n"
            "--version\n");
  // Each case gives the command and the word before the one completed. After an option that takes
  // a value, nothing is offered; after --password-file, a file marker; after an unknown command,
  // nothing.
  const struct {
    std::vector<const char*> arguments;
    std::string words;
  } cases[] = {
      {{"doctor", "doctor"}, "--timeout\n--json\n"},
      {{"unmap", "Q:"}, "--json\n"},
      {{"dhcp", "--wait"}, ""},                   // a value follows
      {{"shares", "--bind"}, ""},                 // taken by every command
      {{"dhcp", "--password-file"}, "<file>\n"},  // a file's name follows
      {{"search", "--sweep"},
       "--all-interfaces\n--broadcast\n--sweep\n--bind\n--target\n"
       "--timeout\n--json\n"},  // its network may be left out
      {{"serch", "serch"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments[0]) + " " + c.arguments[1]);
    EXPECT_EQ(Words(c.arguments), c.words);
  }
}

}  // namespace
