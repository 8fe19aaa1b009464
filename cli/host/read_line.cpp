/*
 * Reads one character at a time until a newline or end of stream, and drops the newline.
 */
#include "cli/host/read_line.h"

std::string ReadLine(std::FILE* in) {
  std::string line;
  for (int c = std::getc(in); c != EOF && c != '\n'; c = std::getc(in)) line += char(c);
  return line;
}
