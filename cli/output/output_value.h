#pragma once
// A record of dunmere-cli's output as named fields, and its two renderings: JSON, and text
// columns. A record is built once (records.h); each field carries its value for JSON and the
// form a text line shows, so a field added to a record shows in both.

#include <cstdint>
#include <string>
#include <vector>

struct OutputField;

struct OutputValue {
  enum class Kind : uint8_t { kString, kNumber, kBool, kNull, kList, kRecord };
  Kind kind = Kind::kNull;
  std::string data;                  // a string's bytes; a number's or a bool's JSON
  std::string shown;                 // a scalar as a text column shows it
  size_t limit = std::string::npos;  // a string: JSON and prose keep so many bytes, then a mark
  bool quoted = false;               // a name: prose shows it in quotes (QuotedText)
  bool omitEmpty = false;            // JSON leaves out the field of an empty string
  bool block = false;                // a list or a record: one member a line, indented by depth
  std::vector<OutputValue> items;
  std::vector<OutputField> fields;
};

struct OutputField {
  std::string key;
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
OutputValue ListValue(std::vector<OutputValue> items, bool block = false);
OutputValue RecordValue(std::vector<OutputField> fields, bool block = false);

// The value as JSON, without a line end; a block's members indented two spaces a depth.
std::string Json(const OutputValue& value);
// The value as output prints it: JSON and a line end, or text lines: a record's fields as
// tab-separated columns, a list one item a line.
std::string Rendered(const OutputValue& value, bool json);
// A scalar in a line of prose: names quoted, the rest as columns show them.
std::string Prose(const OutputValue& value);
// The record's field of that key; a null value when it has none.
const OutputValue& FieldOf(const OutputValue& record, const std::string& key);
