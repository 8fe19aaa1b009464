#pragma once
// One line on the error stream that says what a command waits for, redrawn in place and wiped
// when the wait ends; nothing at all when the error stream is no terminal, so that logs and
// scripts see only the command's own lines.

#include <cstddef>
#include <string>

#include "cli/output/error_stream.h"

class ProgressLine {
 public:
  explicit ProgressLine(const ErrorStream& errors) : errors_(errors) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Replaces the line shown with this text (one line, no line end).
  void Show(const std::string& text);
  // Wipes the line, leaving the cursor where it began.
  void Clear();

 private:
  const ErrorStream& errors_;
  size_t shownLength_ = 0;
};
