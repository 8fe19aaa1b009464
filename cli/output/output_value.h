#pragma once
// A record of dunmere-cli's output as named fields, and its two renderings: JSON, and text
// columns. A record is built once (records.h); each field carries its value for JSON and the
// form a text line shows, so a field added to a record shows in both.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OutputField;

struct OutputValue {
  enum class Kind : uint8_t { kString, kNumber, kBool, kNull, kList, kRecord };
  // Out of line: records are built in many places, and the Windows exe would otherwise carry
  // the moves and destructions of the members at each of them.
  OutputValue();
  OutputValue(OutputValue&& other) noexcept;
  // Moved, never copied: a copy of a tree of members is code that no record needs.
  OutputValue(const OutputValue& other) = delete;
  OutputValue& operator=(const OutputValue& other) = delete;
  ~OutputValue();

  // A record's next field, a list's next item; each returns the record or list.
  OutputValue& Add(const char* key, OutputValue value);
  OutputValue& Add(OutputValue item);
  // The same of TextValue, Optional(TextValue), NumberValue and FlagValue, made in place
  // (shorter code where records are built).
  OutputValue& AddText(const char* key, std::string_view bytes);
  OutputValue& AddOptionalText(const char* key, std::string_view bytes);
  OutputValue& AddNumber(const char* key, int64_t number);
  OutputValue& AddFlag(const char* key, bool flag);

  Kind kind = Kind::kNull;
  bool quoted = false;               // a name: prose shows it in quotes (QuotedText)
  bool omitEmpty = false;            // JSON leaves out the field of an empty string
  bool block = false;                // a list or a record: one member a line, indented by depth
  bool addressField = false;         // text shows the string as AddressFieldText does
  bool jsonOnly = false;             // a field that text columns leave out (after the others)
  const char* word = nullptr;        // a bool as text shows it
  size_t limit = std::string::npos;  // a string: JSON and prose keep so many bytes, then a mark
  std::string data;                  // a string's bytes; a number's or a bool's JSON
  std::vector<OutputField> members;  // a record's fields; a list's items, without keys
};

struct OutputField {
  const char* key;  // a name of the program's own, never from input; none in a list
  OutputValue value;
};

// Bytes from anywhere: JSON escapes them, text shows them as EscapedText does.
OutputValue TextValue(const std::string& bytes);
// A name: as TextValue in columns, quoted in prose; JSON and prose cut it after `limit` bytes.
OutputValue NameValue(const std::string& bytes, size_t limit = std::string::npos);
// A netmask or gateway field: JSON has it as it came, text as AddressFieldText shows it.
OutputValue AddressFieldValue(const std::string& field);
// A string that JSON leaves out when it is empty (text shows an empty column).
OutputValue Optional(OutputValue value);
OutputValue NumberValue(int64_t number);
// true or false in JSON; in text the word for each.
OutputValue FlagValue(bool flag, const char* yes = "true", const char* no = "false");
OutputValue NullValue();
// Empty; Add gives them their members.
OutputValue ListValue(bool block = false);
OutputValue RecordValue(bool block = false);

// The value as JSON, without a line end; a block's members indented two spaces a depth.
std::string Json(const OutputValue& value);
// The value as output prints it: JSON and a line end, or text lines: a record's fields as
// tab-separated columns, a list one item a line.
std::string Rendered(const OutputValue& value, bool json);
// A scalar as a text column shows it.
std::string ColumnText(const OutputValue& value);
// A scalar in a line of prose: names quoted, the rest as columns show them.
std::string Prose(const OutputValue& value);
// The record's field of that key, or nullptr; FieldOf: its value, a null value when none.
OutputField* FieldNamed(OutputValue& record, const char* key);
const OutputValue& FieldOf(const OutputValue& record, const char* key);
