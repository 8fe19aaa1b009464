#pragma once
// The end of a scripted search of the CLI.

#include "cli/command_line/cli_options.h"
#include "tests/net/scripted_link.h"

// Nothing more heard until a search of the CLI has listened its time: a scripted poll that hears
// nothing takes 10 ms, one that gives a datagram none.
inline void QueueSearchEnd(ScriptedLink& link) {
  link.QueueNothing(kListeningSearchMs / 10);
}
