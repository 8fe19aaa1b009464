#pragma once
// A version query that answers as a given release, or not at all: what the program does by
// release is tested on any machine.

#include <optional>

#include "drives/windows_version.h"

inline VersionQuery AnswerVersion(std::optional<PlatformVersion> answer) {
  return [answer](PlatformVersion& version) {
    if (answer) version = *answer;
    return answer.has_value();
  };
}
