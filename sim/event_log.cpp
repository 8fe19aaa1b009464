/*
 * Writes the simulator's timestamped log lines and keeps each second's byte budget. Write asks
 * LogBudget::Take, which resets the spent bytes when nowMs enters a new second and hands back the
 * lines dropped before. That count is printed as a line of its own ahead of the next line.
 * WriteAlways prints regardless of the budget but still tells the dropped count first.
 */
#include "sim/event_log.h"

#include <ctime>
#include <utility>

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are truncated, so 1.9999 s gives 1999.
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string HexText(const uint8_t* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

EventLog::~EventLog() {
  // Standard output is never closed; a file opened by Open is.
  if (file_ != stdout) std::fclose(file_);
}

bool EventLog::Open(const std::string& path) {
  startMs_ = MonotonicMilliseconds();
  if (path.empty()) return true;
  FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return false;
  file_ = file;
  return true;
}

bool LogBudget::Take(int64_t nowMs, size_t size, uint64_t& droppedBefore) {
  const int64_t second = nowMs / 1000;
  droppedBefore = 0;
  if (second != second_) {
    droppedBefore = TakeDropped();
    second_ = second;
    spent_ = 0;
  }
  // Only the line's own bytes count, not the " t=MS" suffix and newline Print adds; a line longer
  // than the whole budget is always dropped.
  if (spent_ + size > bytesPerSecond_) {
    ++dropped_;
    return false;
  }
  spent_ += size;
  return true;
}

uint64_t LogBudget::TakeDropped() {
  return std::exchange(dropped_, 0);
}

std::string DroppedLinesLine(uint64_t dropped) {
  return "log " + std::to_string(dropped) + " lines dropped: more than " +
         std::to_string(kLogBytesPerSecond) + " bytes of log in a second";
}

void EventLog::Write(const std::string& line) {
  const int64_t atMs = MonotonicMilliseconds() - startMs_;
  uint64_t dropped = 0;
  const bool fits = budget_.Take(atMs, line.size(), dropped);
  if (dropped > 0) Print(DroppedLinesLine(dropped), atMs);
  if (fits) Print(line, atMs);
}

void EventLog::WriteAlways(const std::string& line) {
  const int64_t atMs = MonotonicMilliseconds() - startMs_;
  if (const uint64_t dropped = budget_.TakeDropped()) Print(DroppedLinesLine(dropped), atMs);
  Print(line, atMs);
}

void EventLog::Print(const std::string& line, int64_t atMs) {
  std::fprintf(file_, "%s t=%lld\n", line.c_str(), static_cast<long long>(atMs));
  std::fflush(file_);
}
