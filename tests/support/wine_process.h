#pragma once
// Test programs under Windows (here: Wine) that start another program of the tree, to see what
// it does under a release that Wine is told to claim.

#include <string>

bool RunningUnderWine();

// The directory of this test program, where the probes are built beside it.
std::string OwnDirectory();

// What a program printed on standard output and error, and how it ended.
struct FinishedProgram {
  std::string output;
  unsigned long exitCode;
};

// Runs a program with the arguments given, to its end (30 s at most).
FinishedProgram RunToEnd(const std::string& program, const std::string& arguments);

// Runs a program and returns what it printed on standard output and error.
std::string RunAndCapture(const std::string& program);

// Wine answers the version query as the release set for the program in its registry; the
// setting goes when this object does.
class WineReleaseForProgram {
 public:
  explicit WineReleaseForProgram(const std::string& programFile);
  ~WineReleaseForProgram();
  WineReleaseForProgram(const WineReleaseForProgram&) = delete;
  WineReleaseForProgram& operator=(const WineReleaseForProgram&) = delete;

  // A release as Wine names it: "win98", "winxp", "nt40" ...
  bool Set(const std::string& release);

 private:
  std::string key_;
};
