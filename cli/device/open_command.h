#pragma once
// dunmere-cli open: the adapter's web page in the desktop's browser.

#include "cli/session/session.h"

ExitStatus RunOpen(Session& session);
