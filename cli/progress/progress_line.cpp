#include "cli/progress/progress_line.h"

void ProgressLine::Show(const std::string& text) {
  if (!errors_.IsTerminal()) return;
  // A carriage return and blanks wipe the longer text before; no terminal control is needed, so
  // that a Windows console shows it alike.
  const std::string blanks(shownLength_ > text.size() ? shownLength_ - text.size() : 0, ' ');
  errors_.Write("\r" + text + blanks);
  shownLength_ = text.size();
}

void ProgressLine::Clear() {
  if (shownLength_ == 0) return;
  errors_.Write("\r" + std::string(shownLength_, ' ') + "\r");
  shownLength_ = 0;
}
