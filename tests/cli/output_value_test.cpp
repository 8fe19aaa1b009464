#include "cli/output/output_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/output/records.h"

namespace {

// A list or record of these members, each moved in: values are never copied.
template <typename... Items>
OutputValue List(bool block, Items... items) {
  OutputValue list = ListValue(block);
  (list.Add(std::move(items)), ...);
  return list;
}

OutputField Field(const char* key, OutputValue value) {
  return {key, std::move(value)};
}

template <typename... Fields>
OutputValue Record(bool block, Fields... fields) {
  OutputValue record = RecordValue(block);
  (record.Add(fields.key, std::move(fields.value)), ...);
  return record;
}

// Every kind of value and layout as JSON: scalars as they are, strings escaped and cut, inline
// members after ", ", block members a line each at two spaces a depth, empty lists and records
// closed at once, empty optional strings left out.
TEST(OutputValue, JsonOfEachKindAndLayout) {
  const struct {
    OutputValue value;
    const char* json;
  } cases[] = {
      {NumberValue(-12), "-12"},
      {NumberValue(0), "0"},
      {NumberValue(4294967295), "4294967295"},
      {NumberValue(INT64_MIN), "-9223372036854775808"},
      {FlagValue(true, "yes", "no"), "true"},
      {FlagValue(false), "false"},
      {NullValue(), "null"},
      {TextValue("a\"\\\n\xE9"), "\"a\\\"\\\\\\u000a\\u00e9\""},
      {NameValue("abcdef", 3), "\"abc\\u2026\""},
      {AddressFieldValue("not one"), "\"not one\""},
      {List(false), "[]"},
      {List(true), "[]"},
      {Record(true), "{}"},
      {List(false, NumberValue(1), TextValue("x")), "[1, \"x\"]"},
      {List(true, NumberValue(1), NumberValue(2)), "[\n  1,\n  2\n]"},
      {Record(false, Field("a", NumberValue(1)), Field("b", Optional(TextValue(""))),
              Field("c", NullValue())),
       "{\"a\": 1, \"c\": null}"},
      {Record(true, Field("b", Optional(TextValue("")))), "{}"},
      {Record(false, Field("a", Optional(TextValue("set")))), "{\"a\": \"set\"}"},
      {Record(true, Field("list", List(true, Record(false, Field("x", FlagValue(true))))),
              Field("inline", List(false, NumberValue(3)))),
       "{\n  \"list\": [\n    {\"x\": true}\n  ],\n  \"inline\": [3]\n}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.value), c.json);
}

// Text: a record's fields as tab-separated columns in the form each shows, a list one item a
// line, nothing for an empty list; JSON ends with a line end.
OutputValue SampleRecord() {
  return Record(false, Field("name", NameValue("N\tAS\\")), Field("mask", AddressFieldValue("x")),
                Field("dhcp", FlagValue(true, "dhcp", "static")),
                Field("local", Optional(TextValue(""))), Field("count", NumberValue(7)));
}

TEST(OutputValue, RenderedAsTextColumnsOrAsAJsonLine) {
  const OutputValue record = SampleRecord();
  EXPECT_EQ(Rendered(record, false), "N\\x09AS\\x5c\t(not an address)\tdhcp\t\t7\n");
  EXPECT_EQ(Rendered(List(false, SampleRecord(), SampleRecord()), false),
            Rendered(record, false) + Rendered(record, false));
  EXPECT_EQ(Rendered(List(false, TextValue("a"), TextValue("b\x1b")), false), "a\nb\\x1b\n");
  EXPECT_EQ(Rendered(List(false), false), "");
  EXPECT_EQ(Rendered(record, true),
            "{\"name\": \"N\\u0009AS\\\\\", \"mask\": \"x\", \"dhcp\": true, \"count\": 7}\n");
}

// Prose quotes names, cut at their limit, and shows the rest as columns do; a field that a
// record lacks reads as null.
TEST(OutputValue, ProseAndFieldsByKey) {
  const OutputValue record =
      Record(false, Field("name", NameValue("say \"hi\"", 5)), Field("ip", TextValue("10.0.0.1")),
             Field("dhcp", FlagValue(false, "dhcp", "static")));
  EXPECT_EQ(Prose(FieldOf(record, "name")), "\"say \\x22\"...");
  EXPECT_EQ(Prose(FieldOf(record, "ip")), "10.0.0.1");
  EXPECT_EQ(Prose(FieldOf(record, "dhcp")), "static");
  EXPECT_EQ(FieldOf(record, "gateway").kind, OutputValue::Kind::kNull);
  EXPECT_EQ(Json(FieldOf(record, "gateway")), "null");
}

// The adapter record is the one source of both renderings: a field of it shows in the text
// columns and in JSON alike, the local address as an empty column and no member when untold.
TEST(OutputRecords, AdapterFieldsShowInTextAndJson) {
  FoundAdapter adapter;
  adapter.name = "NAS";
  adapter.ip = "10.0.0.5";
  adapter.netmask = "255.255.255.0";
  adapter.gateway = "";
  adapter.dhcpClient = false;
  adapter.identity = {1, 2, 3, 4, 5, 0xab};
  const OutputValue record = AdapterOutput(adapter);
  ASSERT_EQ(record.members.size(), 7u);
  const std::string text = Rendered(record, false);
  const std::string json = Json(record);
  for (const OutputField& field : record.members) {
    if (field.value.omitEmpty) {
      EXPECT_EQ(json.find(std::string("\"") + field.key + "\""), std::string::npos) << field.key;
      continue;
    }
    EXPECT_NE(json.find(std::string("\"") + field.key + "\": "), std::string::npos) << field.key;
    EXPECT_NE(text.find(ColumnText(field.value)), std::string::npos) << field.key;
  }
  EXPECT_EQ(text, "NAS\t10.0.0.5\t255.255.255.0\t(not an address)\tstatic\t\t01:02:03:04:05:ab\n");
}

// The error object: its message and status first, then the failure's own fields.
TEST(OutputRecords, ErrorObjectCarriesTheFailuresFields) {
  EXPECT_EQ(Rendered(ErrorOutput("dunmere-cli: no \"x\"", FailureKind::kUsage), true),
            "{\"error\": \"dunmere-cli: no \\\"x\\\"\", \"status\": 2, \"kind\": \"usage\"}\n");
  EXPECT_EQ(
      Rendered(ErrorOutput("failed", FailureKind::kSystem, MapFailureOutput(53, "why", "what")),
               true),
      "{\"error\": \"failed\", \"status\": 1, \"kind\": \"system\", \"code\": 53, "
      "\"reason\": \"why\", \"hint\": \"what\"}\n");
}

// Each kind of failure with its name for a script and the exit status it ends with.
TEST(OutputRecords, EachFailureKindHasItsNameAndStatus) {
  const struct {
    FailureKind kind;
    const char* name;
    int status;
  } cases[] = {
      {FailureKind::kUsage, "usage", 2},     {FailureKind::kEndpoint, "endpoint", 3},
      {FailureKind::kNetwork, "network", 1}, {FailureKind::kNotFound, "notFound", 1},
      {FailureKind::kRefused, "refused", 1}, {FailureKind::kSystem, "system", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExitStatusOf(c.kind), c.status) << c.name;
    EXPECT_EQ(Rendered(ErrorOutput("e", c.kind), true),
              "{\"error\": \"e\", \"status\": " + std::to_string(c.status) + ", \"kind\": \"" +
                  c.name + "\"}\n");
  }
}

}  // namespace
