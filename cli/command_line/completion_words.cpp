/*
 * Answers the shell's completion from the command table, one word a line: the commands and
 * stand-alone options when no argument is given, else the named command's synopsis options, unless
 * the word before the one completed still awaits a value.
 */
#include "cli/command_line/completion_words.h"

#include "cli/command_line/command_table.h"

std::string CompletionWords(int count, const char* const arguments[]) {
  std::string lines;
  const auto add = [&](const char* word) {
    lines += word;
    lines += "\n";
  };
  if (count == 0) {
    for (const CommandEntry& command : Commands()) add(command.name);
    for (const OptionId option : TopLevelOptions()) add(EntryOf(option).name);
    return lines;
  }
  if (count > 1) {
    if (const OptionEntry* previous = FindOption(arguments[1])) {
      if (previous->kind == ValueKind::kFile) add(kCompleteFileMarker);
      // Only a required value stops the list: after an option whose network is optional, the
      // options are still offered.
      if (previous->kind != ValueKind::kNone && previous->kind != ValueKind::kOptionalNetwork)
        return lines;
    }
  }
  if (const CommandEntry* command = FindCommand(arguments[0]))
    for (const SynopsisItem& item : command->items)
      for (const OptionId option : item.options)
        if (option != OptionId::kNone) add(EntryOf(option).name);
  return lines;
}
