#pragma once
// The values of a dunmere-cli command line read strictly: each refusal names the argument, the
// text and what is wrong with it.

#include <optional>
#include <string>

#include "cli/command_line/cli_options.h"

// The adapter by its address or its identity into options.address or options.identity: a text
// with a colon is meant as an identity, one of digits and dots as an address, and any other (such
// as a name) as neither.
std::optional<std::string> ReadAdapterArgument(const std::string& text, CliOptions& options);

// --target: no adapter answers from the ranges that no sweep sends to, so they are refused.
std::optional<std::string> CheckTarget(const AddressOctets& target);

// --sweep's network, of at most kWidestSweepPrefix so that a sweep ends within minutes.
std::optional<std::string> ReadSweepNetwork(const std::string& text, CliOptions& options);

// "Q:" from "Q", "q" or "Q:"; nothing when the text is not one letter with an optional colon.
std::optional<std::string> DriveNameFromArgument(const std::string& text);

// The error for a password longer than a login carries (kCredentialChars), or nothing.
std::optional<std::string> PasswordLengthError(const std::string& password);
