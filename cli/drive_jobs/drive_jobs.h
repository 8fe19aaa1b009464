#pragma once
// The window's drive jobs from the command line: map a share of an adapter to a letter, unmap a
// letter, list the mapped letters, open an adapter's web page. They run on the active drive
// system.

#include "cli/session/session.h"

// Runs map, unmap, drives or open; returns the exit status.
ExitStatus RunDriveJob(Session& session);
