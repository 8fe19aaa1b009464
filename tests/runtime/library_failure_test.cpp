// The Windows exes end at a failure of the C++ library as at an uncaught exception: a line on
// stderr, then abort(), whose exit status is 3. Never past the failure, never with status 0.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/wine_process.h"

namespace {

const std::string kProbe = "library_failure_probe.exe";
const unsigned long kAbortStatus = 3;

TEST(LibraryFailure, EachEndsTheProgramAsAnUncaughtException) {
  for (const char* failure : {"length", "allocation", "function", "static"}) {
    SCOPED_TRACE(failure);
    const FinishedProgram finished = RunToEnd(OwnDirectory() + kProbe, failure);
    EXPECT_EQ(finished.exitCode, kAbortStatus);
    EXPECT_EQ(finished.output.find("before"), 0u) << finished.output;
    EXPECT_NE(finished.output.find("terminate called after an uncaught exception"),
              std::string::npos)
        << finished.output;
    EXPECT_EQ(finished.output.find("after\r\n"), std::string::npos) << finished.output;
  }
}

TEST(LibraryFailure, WithoutOneTheProbeRunsThrough) {
  const FinishedProgram finished = RunToEnd(OwnDirectory() + kProbe, "none");
  EXPECT_EQ(finished.exitCode, 0u);
  EXPECT_EQ(finished.output, "before\r\nafter\r\n");
}

}  // namespace
