#include "cli/command_line/completion_words.h"

#include "cli/command_line/command_table.h"

std::string CompletionWords(const std::vector<std::string>& arguments) {
  std::string lines;
  if (arguments.empty()) {
    for (const CommandSpec& command : Commands()) lines += command.name + std::string("\n");
    for (const OptionId option : TopLevelOptions())
      lines += SpecOf(option).name + std::string("\n");
    return lines;
  }
  if (arguments.size() > 1) {
    if (const OptionSpec* previous = FindOption(arguments[1])) {
      if (previous->kind == ValueKind::kFile) return kCompleteFileMarker + std::string("\n");
      if (previous->kind != ValueKind::kNone && previous->kind != ValueKind::kOptionalNetwork)
        return lines;
    }
  }
  if (const CommandSpec* command = FindCommand(arguments[0]))
    for (const OptionId option : SynopsisOptions(*command))
      lines += SpecOf(option).name + std::string("\n");
  return lines;
}
