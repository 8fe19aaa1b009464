/*
 * Turns bytes from elsewhere into printable text or JSON string literals, and joins and writes
 * strings. Escaped does the byte-by-byte work for both EscapedText and QuotedText. JsonString
 * walks a NUL-ended C string and can stop at a byte limit. AddressFieldText checks a field with
 * ParseAddressText before it is shown, and ListFullText builds its sentence from
 * kListenedAdaptersLimit.
 */
#include "cli/output/report.h"

#include "net/adapter_search.h"
#include "net/address_text.h"

// The sizes are summed first, so one reserve covers every append and the string allocates once;
// for example, parts "ab" and "c" reserve 3 bytes.
std::string Joined(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string joined;
  joined.reserve(size);
  for (std::string_view part : parts) joined.append(part.data(), part.size());
  return joined;
}

const char kNotAnAddress[] = "(not an address)";

namespace {

const char kHexDigits[] = "0123456789abcdef";

// The bytes escaped as EscapedText says, and `also` (when not 0) as well.
std::string Escaped(const std::string& bytes, char also) {
  std::string text;
  text.reserve(bytes.size());
  for (const unsigned char byte : bytes) {
    // The cast lets `also` match bytes above 0x7F too; with `also` at 0 nothing extra is escaped,
    // since byte 0 is below 0x20 and is escaped anyway.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != (unsigned char)also) {
      text += char(byte);
    } else {
      // For example, 0x1B becomes \x1b: the high nibble picks kHexDigits[1] and the low nibble
      // kHexDigits[11].
      text += "\\x";
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
  }
  return text;
}

}  // namespace

std::string EscapedText(const std::string& bytes) {
  return Escaped(bytes, 0);
}

std::string QuotedText(const std::string& bytes, size_t limit) {
  // With the default npos nothing is cut; "abcdef" with a limit of 3 gives "abc" in quotes
  // followed by ... outside them.
  const bool cut = bytes.size() > limit;
  return "\"" + Escaped(cut ? bytes.substr(0, limit) : bytes, '"') + (cut ? "\"..." : "\"");
}

std::string AddressFieldText(const std::string& field) {
  uint8_t octets[4];
  // The octets are only scratch for the parse; a field that parses is returned unchanged.
  return ParseAddressText(field.c_str(), octets) ? field : kNotAnAddress;
}

std::string JsonString(const char* text) {
  return JsonString(text, std::string::npos);
}

std::string JsonString(const char* text, size_t limit) {
  std::string json = "\"";
  size_t taken = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++taken) {
    // U+2026: no name's bytes give it, each byte being a code point below U+0100.
    if (taken == limit) return json + "\\u2026\"";
    if (*p == '"' || *p == '\\') {
      json += '\\';
      json += char(*p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      json += "\\u00";
      json += kHexDigits[*p >> 4];
      json += kHexDigits[*p & 0xF];
    } else {
      json += char(*p);
    }
  }
  return json + "\"";
}

void WriteText(std::FILE* to, const std::string& text) {
  std::fputs(text.c_str(), to);
}

std::string ListFullText() {
  const std::string limit = std::to_string(kListenedAdaptersLimit);
  return "more than " + limit + " adapters answered: only the first " + limit +
         " are listed (a host that answers with ever new addresses poses as adapters)";
}
