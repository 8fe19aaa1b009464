#pragma once
// What dunmere-cli prints: adapters and shares as lines or as JSON.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/session/found_adapters.h"

// Writes text as it is. Through fputs, not fprintf: in the Windows build the printf family is
// MinGW's own, which brings its formatter into the exe and imports msvcrt's _lock and _unlock.
void WriteText(std::FILE* to, const std::string& text);

// Says that more adapters answered than a list keeps (kListenedAdaptersLimit).
std::string ListFullText();

// Bytes that came from the network as text output shows them: printable ASCII (0x20 to 0x7E) as
// it is, but for the backslash; every other byte and the backslash as \xNN, two lower-case hex
// digits. Reversible, and no byte reaches a terminal as a control (C0, DEL, C1 raw or in UTF-8)
// or a script as a TAB or line end. Every text writer passes such bytes through it.
std::string EscapedText(const std::string& bytes);

// A netmask or gateway field as text output shows it: the field when it holds a dotted address,
// else kNotAnAddress.
extern const char kNotAnAddress[];
std::string AddressFieldText(const std::string& field);

// One line per adapter, seven tab-separated columns in every mode: name, IP, netmask, gateway,
// "dhcp" or "static", the local address whose search heard it (empty when not told), and the
// identity. In JSON, an object per adapter, with "local" when the local address is told.
std::string AdapterLines(const FoundAdapters& adapters);
std::string AdapterJson(const FoundAdapters& adapters);

// One share name per line, or a JSON array of names.
std::string ShareLines(const std::vector<std::string>& shares);
std::string ShareJson(const std::vector<std::string>& shares);

// A JSON string literal. Names are ANSI bytes, not UTF-8: bytes from 0x80 are written as the
// code points of the same value, so the output is always valid JSON.
std::string JsonString(const char* text);

// {"name": "...", "ip": "...", "netmask": "...", "gateway": "...", "dhcp": bool, "id": "..."},
// with "local": "..." before "id" when the adapter has a local address.
std::string AdapterObject(const FoundAdapter& adapter);
