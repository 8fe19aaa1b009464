#pragma once
// The commands of dunmere-cli on the device link: search (by the group, or from every
// interface), shares, dhcp and static.

#include "cli/session/session.h"

// Runs search, shares, dhcp or static; returns the exit status.
ExitStatus RunDeviceCommand(Session& session);
