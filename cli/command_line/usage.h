#pragma once
// What dunmere-cli --help prints: the synopsis of every command, made from the command table,
// then what the commands do. The manual page is made from it.

#include <string>

struct CommandEntry;

// "static ADDR --ip I --netmask M --gateway G [--force] ...", without the program's name.
std::string CommandSynopsis(const CommandEntry& command);

std::string UsageText();
