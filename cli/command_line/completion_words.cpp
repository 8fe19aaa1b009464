#include "cli/command_line/completion_words.h"

#include "cli/command_line/command_table.h"

std::string CompletionWords(int count, const char* const arguments[]) {
  std::string lines;
  const auto add = [&](const char* word) {
    lines += word;
    lines += "\n";
  };
  if (count == 0) {
    for (const CommandSpec& command : Commands()) add(command.name);
    for (const OptionId option : TopLevelOptions()) add(SpecOf(option).name);
    return lines;
  }
  if (count > 1) {
    if (const OptionSpec* previous = FindOption(arguments[1])) {
      if (previous->kind == ValueKind::kFile) add(kCompleteFileMarker);
      if (previous->kind != ValueKind::kNone && previous->kind != ValueKind::kOptionalNetwork)
        return lines;
    }
  }
  if (const CommandSpec* command = FindCommand(arguments[0]))
    for (const SynopsisItem& item : command->items)
      for (const OptionId option : item.options)
        if (option != OptionId::kNone) add(SpecOf(option).name);
  return lines;
}
