#pragma once
// The adapters of dunmere-cli's searches as values (FoundAdapter, net/link_values.h): how they
// merge from several searches, and an identity as text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/link_values.h"

using FoundAdapters = std::vector<FoundAdapter>;

// Appends the adapters of `more` at an address that `adapters` does not hold yet: an adapter
// that several searches heard keeps the local address of the first. The list holds at most
// kListenedAdaptersLimit; returns true when adapters of `more` were dropped for that.
bool MergeFoundAdapters(FoundAdapters& adapters, const FoundAdapters& more);

// An adapter's identity bytes as "aa:bb:cc:dd:ee:ff", lower-case hex.
std::string IdentityText(const AdapterIdentity& identity);
// The bytes of exactly that form, or of "AA-BB-CC-DD-EE-FF" (hex digits of either case);
// nothing for any other text.
std::optional<AdapterIdentity> ParseIdentity(const std::string& text);
