/*
 * Builds trees of OutputValue and renders them either as JSON or as tab-separated text lines. The
 * factory functions set a kind and the flags that the renderers read (limit, quoted, omitEmpty,
 * addressField, word), and Add appends keyed fields to a record or keyless items to a list.
 * AppendJson recurses through AppendMembers, indenting block members by depth, while AppendText
 * makes one line per list item and one line of columns per record. FieldNamed and FieldOf let code
 * read a built record back by key.
 */
#include "cli/output/output_value.h"

#include <cstring>
#include <utility>

#include "cli/output/report.h"

OutputValue::OutputValue() = default;
OutputValue::OutputValue(OutputValue&& other) noexcept = default;
OutputValue::~OutputValue() = default;

OutputValue& OutputValue::Add(const char* key, OutputValue value) {
  members.push_back({key, std::move(value)});
  return *this;
}

OutputValue& OutputValue::Add(OutputValue item) {
  return Add(nullptr, std::move(item));
}

OutputValue& OutputValue::AddText(const char* key, std::string_view bytes) {
  return Add(key, TextValue(std::string(bytes)));
}

OutputValue& OutputValue::AddOptionalText(const char* key, std::string_view bytes) {
  return Add(key, Optional(TextValue(std::string(bytes))));
}

OutputValue& OutputValue::AddNumber(const char* key, int64_t number) {
  return Add(key, NumberValue(number));
}

OutputValue& OutputValue::AddFlag(const char* key, bool flag) {
  return Add(key, FlagValue(flag));
}

namespace {

OutputValue Scalar(OutputValue::Kind kind, std::string data) {
  OutputValue value;
  value.kind = kind;
  value.data = std::move(data);
  return value;
}

}  // namespace

OutputValue TextValue(const std::string& bytes) {
  return Scalar(OutputValue::Kind::kString, bytes);
}

OutputValue NameValue(const std::string& bytes, size_t limit) {
  OutputValue value = TextValue(bytes);
  value.limit = limit;
  value.quoted = true;
  return value;
}

OutputValue AddressFieldValue(const std::string& field) {
  OutputValue value = TextValue(field);
  value.addressField = true;
  return value;
}

OutputValue Optional(OutputValue value) {
  value.omitEmpty = true;
  return value;
}

OutputValue NumberValue(int64_t number) {
  // Digit by digit: std::to_string of a 64-bit number is long inline code on 32-bit Windows.
  uint64_t magnitude = number < 0 ? 0 - uint64_t(number) : uint64_t(number);
  char digits[21];
  char* first = digits + sizeof digits;
  do *--first = char('0' + magnitude % 10);
  while (magnitude /= 10);
  if (number < 0) *--first = '-';
  return Scalar(OutputValue::Kind::kNumber, std::string(first, digits + sizeof digits));
}

OutputValue FlagValue(bool flag, const char* yes, const char* no) {
  OutputValue value = Scalar(OutputValue::Kind::kBool, flag ? "true" : "false");
  value.word = flag ? yes : no;
  return value;
}

OutputValue NullValue() {
  return Scalar(OutputValue::Kind::kNull, "null");
}

OutputValue ListValue(bool block) {
  OutputValue value = Scalar(OutputValue::Kind::kList, {});
  value.block = block;
  return value;
}

OutputValue RecordValue(bool block) {
  OutputValue value = ListValue(block);
  value.kind = OutputValue::Kind::kRecord;
  return value;
}

namespace {

void AppendJson(std::string& json, const OutputValue& value, size_t depth);

// Members inline after ", ", or in a block each on a line of its own, indented by depth.
// A new line indented by depth.
void AppendLine(std::string& json, size_t depth) {
  json += '\n';
  json.append(2 * depth, ' ');
}

void AppendMembers(std::string& json, const OutputValue& value, size_t depth) {
  const bool record = value.kind == OutputValue::Kind::kRecord;
  json += record ? '{' : '[';
  bool first = true;
  for (const OutputField& member : value.members) {
    // An omitted field is skipped before the comma is written, so no stray comma appears, and it
    // leaves first unchanged.
    if (member.value.omitEmpty && member.value.data.empty()) continue;
    if (!first) json += ',';
    if (value.block)
      AppendLine(json, depth + 1);
    else if (!first)
      json += ' ';
    if (record) {
      json += JsonString(member.key);
      json += ": ";
    }
    AppendJson(json, member.value, depth + 1);
    first = false;
  }
  // The closing bracket gets its own line only when a block wrote a member; an empty block renders
  // as "{}" or "[]".
  if (value.block && !first) AppendLine(json, depth);
  json += record ? '}' : ']';
}

void AppendJson(std::string& json, const OutputValue& value, size_t depth) {
  if (value.kind == OutputValue::Kind::kList || value.kind == OutputValue::Kind::kRecord)
    AppendMembers(json, value, depth);
  else if (value.kind == OutputValue::Kind::kString)
    json += JsonString(value.data.c_str(), value.limit);
  else
    json += value.data;
}

void AppendText(std::string& text, const OutputValue& value) {
  if (value.kind == OutputValue::Kind::kList) {
    // Each list item is rendered as its own line, so a list of records becomes one line per
    // record.
    for (const OutputField& item : value.members) AppendText(text, item.value);
    return;
  }
  // A scalar shows as one column; a record's fields, without jsonOnly ones, are joined by tabs. A
  // nested record or list shows through ColumnText as its data, which is empty.
  if (value.kind != OutputValue::Kind::kRecord) text += ColumnText(value);
  for (const OutputField& field : value.members) {
    if (field.value.jsonOnly) continue;
    if (&field != &value.members.front()) text += '\t';
    text += ColumnText(field.value);
  }
  text += '\n';
}

}  // namespace

std::string Json(const OutputValue& value) {
  std::string json;
  AppendJson(json, value, 0);
  return json;
}

// JSON gets one line end here; each text line already ends with one from AppendText.
std::string Rendered(const OutputValue& value, bool json) {
  std::string text;
  if (json) {
    AppendJson(text, value, 0);
    text += '\n';
  } else {
    AppendText(text, value);
  }
  return text;
}

std::string ColumnText(const OutputValue& value) {
  // Only FlagValue sets word, so a bool shows as, say, "dhcp" or "static"; numbers and null show
  // their JSON text.
  if (value.word) return value.word;
  if (value.kind != OutputValue::Kind::kString) return value.data;
  return value.addressField ? AddressFieldText(value.data) : EscapedText(value.data);
}

std::string Prose(const OutputValue& value) {
  // Only quoted names are cut at limit; columns show the whole name.
  return value.quoted ? QuotedText(value.data, value.limit) : ColumnText(value);
}

OutputField* FieldNamed(OutputValue& record, const char* key) {
  for (OutputField& field : record.members)
    if (field.key && std::strcmp(key, field.key) == 0) return &field;
  return nullptr;
}

const OutputValue& FieldOf(const OutputValue& record, const char* key) {
  // A missing key yields this shared null value by reference, so callers chain FieldOf without
  // checks; Prose of it gives "null".
  static const OutputValue none = NullValue();
  for (const OutputField& field : record.members)
    if (field.key && std::strcmp(key, field.key) == 0) return field.value;
  return none;
}
