#pragma once
// The commands of dunmere-cli that talk to one adapter: shares, dhcp and static.

#include "cli/session/session.h"

ExitStatus RunShares(Session& session);
ExitStatus RunDhcp(Session& session);
ExitStatus RunStatic(Session& session);
