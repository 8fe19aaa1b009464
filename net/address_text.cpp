/*
 * Formats and strictly parses dotted-decimal IPv4 texts. The parser returns a message for the
 * first problem it finds and writes the octets only after the whole text has been accepted.
 */
#include "net/address_text.h"

#include <charconv>
#include <cstring>

void FormatAddressText(const uint8_t octets[4], char text[16]) {
  char* end = text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) *end++ = '.';
    end = std::to_chars(end, text + 15, unsigned(octets[i])).ptr;
  }
  *end = '\0';
}

const char* AddressTextFault(const char* text, uint8_t octets[4]) {
  uint8_t parsed[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    unsigned value = 0;
    int digits = 0;
    // "010" has one meaning here and another (octal) in a browser's URL: no leading zeros.
    if (p[0] == '0' && p[1] >= '0' && p[1] <= '9') return "leading zeros are not allowed";
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + unsigned(*p++ - '0');
      // Stopping at four digits also keeps value from overflowing on a long run of digits.
      if (++digits > 3) return "each number is at most 255";
    }
    if (digits == 0) return "it takes four numbers from 0 to 255 joined by dots";
    if (value > 255) return "each number is at most 255";
    parsed[i] = uint8_t(value);
    if (i < 3 && *p++ != '.') return "it takes four numbers from 0 to 255 joined by dots";
  }
  if (*p != 0) return "it takes four numbers from 0 to 255 joined by dots";
  // The output is written only here, so a rejected text leaves the caller's octets unchanged.
  std::memcpy(octets, parsed, 4);
  return nullptr;
}

bool ParseAddressText(const char* text, uint8_t octets[4]) {
  return AddressTextFault(text, octets) == nullptr;
}
