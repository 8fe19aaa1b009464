#pragma once
// The window's drive jobs from the command line: map a share of an adapter to a letter, unmap a
// letter, list the mapped letters. They run on the active drive system, on Windows only.

#include "cli/session/session.h"

ExitStatus RunMap(Session& session);
ExitStatus RunUnmap(Session& session);
ExitStatus RunDrives(Session& session);
