#pragma once
// Names looked up side by side under one deadline: a resolver that never answers costs doctor a
// few seconds in all, however many names it checks.

#include <optional>
#include <string>
#include <vector>

#include "net/host_address.h"

// One name's lookup: the addresses the resolver gives, none when it gives none. It may take as
// long as the resolver takes.
using NameLookup = std::vector<AddressOctets> (*)(const char* name);

// What each name's lookup gave; nothing for one that had not ended by the deadline.
using NameAnswers = std::vector<std::optional<std::vector<AddressOctets>>>;

// Starts every name's lookup at once, each on a thread of its own, and waits for them up to
// waitMs in all. A lookup still running then ends unseen: its thread keeps what it needs.
NameAnswers LookUpAllWithin(const std::vector<std::string>& names, NameLookup lookUp, int waitMs);

// Runs run(argument) on a new thread that nobody waits for; false when none could be started.
bool StartDetachedThread(void (*run)(void*), void* argument);
