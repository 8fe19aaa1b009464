#pragma once
// The words that the shell's completion of dunmere-cli offers, from the command table: the bash
// completion asks `dunmere-cli --complete-words [COMMAND PREVIOUS]`, so that it never lists
// commands or options of its own.

#include <string>

// The hidden option that asks for them; --help does not name it.
constexpr char kCompleteWordsOption[] = "--complete-words";

// The marker line for "complete a file's name here".
constexpr char kCompleteFileMarker[] = "<file>";

// One word a line. Without arguments: the commands, --help and --version. With the command and
// the word before the one completed: nothing after an option that takes a value, the file marker
// after one that takes a file, else the options that the command's synopsis names.
std::string CompletionWords(int count, const char* const arguments[]);
