#pragma once
// The simulator's log: one line per event, flushed at once so that a test can wait for a line.
// A flood of requests must not fill the disk: the lines of each second share a budget of
// bytes, and the lines beyond it are dropped and counted in one line.

#include <cstdint>
#include <cstdio>
#include <string>

// About a thousand lines of a request and its replies (ten times what a test's busiest second
// writes); a minute of flood writes some 15 MB.
constexpr size_t kLogBytesPerSecond = 256 * 1024;

// The budget of the log's bytes, a second at a time. Pure: time comes in as a number.
class LogBudget {
 public:
  explicit LogBudget(size_t bytesPerSecond) : bytesPerSecond_(bytesPerSecond) {}
  // Whether a line of `size` bytes at `nowMs` fits its second's budget (counted as dropped when
  // not). `droppedBefore` is set to the lines dropped in earlier seconds and not yet told.
  bool Take(int64_t nowMs, size_t size, uint64_t& droppedBefore);
  // The lines dropped and not yet told, which are told now.
  uint64_t TakeDropped();

 private:
  size_t bytesPerSecond_;
  int64_t second_ = -1;
  size_t spent_ = 0;
  uint64_t dropped_ = 0;
};

// The line that tells how many lines were dropped.
std::string DroppedLinesLine(uint64_t dropped);

class EventLog {
 public:
  EventLog() = default;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog();

  // Appends to the file at `path`, or writes to standard output when it is empty.
  bool Open(const std::string& path);
  // Writes the line with the milliseconds since start appended as " t=MS", if the second's
  // budget has room for it.
  void Write(const std::string& line);
  // The same whatever the budget, for the first and the last line ("ready", "stop"); the
  // dropped lines not yet told are told first.
  void WriteAlways(const std::string& line);

 private:
  void Print(const std::string& line, int64_t atMs);

  FILE* file_ = stdout;
  int64_t startMs_ = 0;
  LogBudget budget_{kLogBytesPerSecond};
};

int64_t MonotonicMilliseconds();

// "0123abcd..." of the bytes.
std::string HexText(const uint8_t* bytes, size_t length);
