/*
 * Flushes the output stream before non-empty error text, keeping their order.
 */
#include "cli/session/error_stream.h"

#include "cli/session/report.h"

void ErrorStream::Write(const std::string& text) const {
  if (!text.empty()) std::fflush(out_);
  WriteText(err_, text);
}
