#pragma once
// The values of a dunmere-cli command line read strictly: each refusal names the argument, the
// text and what is wrong with it.

#include <cstddef>
#include <optional>
#include <string>

#include "cli/command_line/cli_options.h"

// A name given for an adapter is at most as long as a search reply's name can be.
constexpr size_t kAdapterNameArgumentBytes = 255;

// The adapter by its address, its identity or its name into options.address, options.identity
// or options.name: six hex bytes with colons or dashes are an identity, any other text with a
// colon is meant as one, a text of digits and dots is an address, and any other is a name.
std::optional<std::string> ReadAdapterArgument(const std::string& text, CliOptions& options);

// --target: no adapter answers from the ranges that no sweep sends to, so they are refused.
std::optional<std::string> CheckTarget(const AddressOctets& target);

// --sweep's network, of at most kWidestSweepPrefix so that a sweep ends within minutes.
std::optional<std::string> ReadSweepNetwork(const std::string& text, CliOptions& options);

// "Q:" from "Q", "q" or "Q:"; nothing when the text is not one letter with an optional colon.
std::optional<std::string> DriveNameFromArgument(const std::string& text);

// The error for a password longer than a login carries (kCredentialChars), or nothing.
std::optional<std::string> PasswordLengthError(const std::string& password);
