#include "cli/output/output_value.h"

#include <utility>

#include "cli/session/report.h"

OutputValue TextValue(const std::string& bytes) {
  OutputValue value;
  value.kind = OutputValue::Kind::kString;
  value.data = bytes;
  value.shown = EscapedText(bytes);
  return value;
}

OutputValue NameValue(const std::string& bytes, size_t limit) {
  OutputValue value = TextValue(bytes);
  value.limit = limit;
  value.quoted = true;
  return value;
}

OutputValue AddressFieldValue(const std::string& field) {
  OutputValue value = TextValue(field);
  value.shown = AddressFieldText(field);
  return value;
}

OutputValue Optional(OutputValue value) {
  value.omitEmpty = true;
  return value;
}

OutputValue NumberValue(int64_t number) {
  OutputValue value;
  value.kind = OutputValue::Kind::kNumber;
  value.data = value.shown = std::to_string(number);
  return value;
}

OutputValue FlagValue(bool flag, const char* yes, const char* no) {
  OutputValue value;
  value.kind = OutputValue::Kind::kBool;
  value.data = flag ? "true" : "false";
  value.shown = flag ? yes : no;
  return value;
}

OutputValue NullValue() {
  OutputValue value;
  value.data = value.shown = "null";
  return value;
}

OutputValue ListValue(std::vector<OutputValue> items, bool block) {
  OutputValue value;
  value.kind = OutputValue::Kind::kList;
  value.items = std::move(items);
  value.block = block;
  return value;
}

OutputValue RecordValue(std::vector<OutputField> fields, bool block) {
  OutputValue value;
  value.kind = OutputValue::Kind::kRecord;
  value.fields = std::move(fields);
  value.block = block;
  return value;
}

namespace {

void AppendJson(std::string& json, const OutputValue& value, size_t depth);

// Before each member of a list or record: on a line of its own in a block, else after ", ".
void AppendSeparator(std::string& json, const OutputValue& value, bool first, size_t depth) {
  if (value.block) {
    json += first ? "\n" : ",\n";
    json.append(2 * (depth + 1), ' ');
  } else if (!first) {
    json += ", ";
  }
}

void AppendMembers(std::string& json, const OutputValue& value, size_t depth) {
  const bool record = value.kind == OutputValue::Kind::kRecord;
  json += record ? '{' : '[';
  bool first = true;
  for (const OutputValue& item : value.items) {
    AppendSeparator(json, value, first, depth);
    AppendJson(json, item, depth + 1);
    first = false;
  }
  for (const OutputField& field : value.fields) {
    if (field.value.omitEmpty && field.value.data.empty()) continue;
    AppendSeparator(json, value, first, depth);
    json += JsonString(field.key.c_str()) + ": ";
    AppendJson(json, field.value, depth + 1);
    first = false;
  }
  if (value.block && !first) json += "\n" + std::string(2 * depth, ' ');
  json += record ? '}' : ']';
}

void AppendJson(std::string& json, const OutputValue& value, size_t depth) {
  switch (value.kind) {
    case OutputValue::Kind::kString: json += JsonString(value.data.c_str(), value.limit); return;
    case OutputValue::Kind::kList:
    case OutputValue::Kind::kRecord: AppendMembers(json, value, depth); return;
    case OutputValue::Kind::kNumber:
    case OutputValue::Kind::kBool:
    case OutputValue::Kind::kNull: json += value.data; return;
  }
}

std::string TextLines(const OutputValue& value) {
  std::string text;
  if (value.kind == OutputValue::Kind::kList) {
    for (const OutputValue& item : value.items) text += TextLines(item);
    return text;
  }
  if (value.kind != OutputValue::Kind::kRecord) return value.shown + '\n';
  for (const OutputField& field : value.fields)
    text += (&field == &value.fields.front() ? "" : "\t") + field.value.shown;
  return text + '\n';
}

}  // namespace

std::string Json(const OutputValue& value) {
  std::string json;
  AppendJson(json, value, 0);
  return json;
}

std::string Rendered(const OutputValue& value, bool json) {
  return json ? Json(value) + "\n" : TextLines(value);
}

std::string Prose(const OutputValue& value) {
  return value.quoted ? QuotedText(value.data, value.limit) : value.shown;
}

const OutputValue& FieldOf(const OutputValue& record, const std::string& key) {
  static const OutputValue none = NullValue();
  for (const OutputField& field : record.fields)
    if (field.key == key) return field.value;
  return none;
}
