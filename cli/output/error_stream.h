#pragma once
// A run's error stream, as the lines that are not the command's output take it: whether a person
// watches it (a terminal), and writing to it after what the output stream holds.

#include <cstdio>
#include <string>

#include "cli/output/report.h"

class ErrorStream {
 public:
  ErrorStream(std::FILE* out, std::FILE* err, bool isTerminal)
      : out_(out), err_(err), isTerminal_(isTerminal) {}

  // Writes text as it is. Where both streams go to one file or pipe, what the output holds comes
  // first.
  void Write(const std::string& text) const {
    if (!text.empty()) std::fflush(out_);
    WriteText(err_, text);
  }
  bool IsTerminal() const { return isTerminal_; }

 private:
  std::FILE* out_;
  std::FILE* err_;
  bool isTerminal_;
};
