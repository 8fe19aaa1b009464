#pragma once
// A C stream that a command writes to, read back as text.

#include <cstdio>
#include <string>

class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* file() const { return file_; }

  // What was written since the start or the last Clear().
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c = std::getc(file_); c != EOF; c = std::getc(file_)) text += char(c);
    return text;
  }

  void Clear() {
    std::fclose(file_);
    file_ = std::tmpfile();
  }

 private:
  std::FILE* file_;
};
