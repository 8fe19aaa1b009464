#pragma once
// How dunmere-cli writes bytes that came from elsewhere: escaped in text, quoted in prose,
// as string literals in JSON (cli/output renders whole records with them).

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// Writes text as it is. Through fputs, not fprintf: in the Windows build the printf family is
// MinGW's own, which brings its formatter into the exe and imports msvcrt's _lock and _unlock.
void WriteText(std::FILE* to, const std::string& text);

// The parts one after the other: one call where a chain of + makes a string at each step, which
// long sentences of prose pay for in code.
std::string Joined(std::initializer_list<std::string_view> parts);

// Says that more adapters answered than a list keeps (kListenedAdaptersLimit).
std::string ListFullText();

// Bytes that came from the network as text output shows them: printable ASCII (0x20 to 0x7E) as
// it is, but for the backslash; every other byte and the backslash as \xNN, two lower-case hex
// digits. Reversible, and no byte reaches a terminal as a control (C0, DEL, C1 raw or in UTF-8)
// or a script as a TAB or line end. Every text writer passes such bytes through it.
std::string EscapedText(const std::string& bytes);

// A name in a line of prose, where spaces could read as more names and nothing as no name: in
// double quotes, escaped as EscapedText does and its own '"' as \x22. Longer than `limit` bytes,
// it is cut there and ... follows the closing quote.
std::string QuotedText(const std::string& bytes, size_t limit = std::string::npos);

// A netmask or gateway field as text output shows it: the field when it holds a dotted address,
// else kNotAnAddress.
extern const char kNotAnAddress[];
std::string AddressFieldText(const std::string& field);

// A JSON string literal. Names are ANSI bytes, not UTF-8: bytes from 0x80 are written as the
// code points of the same value, so the output is always valid JSON.
std::string JsonString(const char* text);
// The same of the first `limit` bytes of a longer text, and U+2026 (an ellipsis, which no byte
// of a name gives) before the closing quote.
std::string JsonString(const char* text, size_t limit);
