#include "cli/output/failure_kind.h"

int ExitStatusOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage: return 2;
    case FailureKind::kEndpoint: return 3;
    default: return 1;
  }
}

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage: return "usage";
    case FailureKind::kEndpoint: return "endpoint";
    case FailureKind::kNetwork: return "network";
    case FailureKind::kNotFound: return "notFound";
    case FailureKind::kRefused: return "refused";
    case FailureKind::kSystem: return "system";
  }
  return "";
}
