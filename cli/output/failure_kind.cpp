/*
 * Maps each FailureKind to its exit status and JSON "kind" name; kNames follows the enum's order,
 * so the two must change together.
 */
#include "cli/output/failure_kind.h"

#include <cstddef>

int ExitStatusOf(FailureKind kind) {
  return kind == FailureKind::kUsage ? 2 : kind == FailureKind::kEndpoint ? 3 : 1;
}

const char* FailureKindName(FailureKind kind) {
  static const char* const kNames[] = {"usage",    "endpoint", "network",
                                       "notFound", "refused",  "system"};
  return kNames[std::size_t(kind)];
}
