#pragma once
// What ended a command, for a script: the "kind" of the JSON error object, and the exit status
// that goes with it, both told here and nowhere else.

#include <cstdint>

enum class FailureKind : uint8_t {
  kUsage,     // a command line or value that cannot be used (status 2): nothing sent
  kEndpoint,  // the UDP endpoint could not be set up (status 3): nothing sent
  kNetwork,   // nothing, or not what was asked, answered on the LAN
  kNotFound,  // no adapter answers as the command names it
  kRefused,   // the adapter, or this program's own checks of what it sent, refused
  kSystem,    // a call of the system's failed (drives, the web page's opener)
};

// 2 for kUsage, 3 for kEndpoint, else 1.
int ExitStatusOf(FailureKind kind);
// "usage", "endpoint", "network", "notFound", "refused" or "system".
const char* FailureKindName(FailureKind kind);
