#include "platform/RemoteConfigValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ConfigDocument.h"

namespace {

using platform::ConfigDocument;
using platform::RemoteConfigValue;

struct ValueCase {
  const char* text;
  std::int64_t asLong;
  double asDouble;
  bool asBool;
  // True when the text stands for an integer that fits, even if written with a fraction of zero:
  // "35.0" counts, "2.5" does not, though asLong still cuts it to 2.
  bool whole;
};

TEST(RemoteConfigValueTest, ReadsItsTextAsEachType) {
  const ValueCase cases[] = {
      {"35", 35, 35.0, false, true},
      {"-7", -7, -7.0, false, true},
      {"35.0", 35, 35.0, false, true},
      {"2.5", 2, 2.5, false, false},
      {"1", 1, 1.0, true, true},
      {"true", 0, 0.0, true, false},
      {"abc", 0, 0.0, false, false},
      {"", 0, 0.0, false, false},
      {"12abc", 0, 0.0, false, false},
      {"1e300", 0, 1e300, false, false},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0, false, true},
  };
  // The largest 64-bit integer must come back exactly. A double would round it up to 2^63, which
  // no longer fits, so asLong cannot simply convert asDouble. For 1e300 the double survives while
  // asLong falls back to 0.
  for (const ValueCase& c : cases) {
    const RemoteConfigValue value(c.text, RemoteConfigValue::Source::Remote);
    EXPECT_EQ(value.asLong(), c.asLong) << c.text;
    EXPECT_DOUBLE_EQ(value.asDouble(), c.asDouble) << c.text;
    EXPECT_EQ(value.asBool(), c.asBool) << c.text;
    EXPECT_EQ(value.isWholeNumber(), c.whole) << c.text;
  }
}

TEST(ConfigDocumentTest, KeepsNumbersTextsAndBooleansOfOneObject) {
  std::string error;
  const auto document = ConfigDocument::parse(
      R"({"a": 35, "b": "x", "c": true, "d": 2.5, "e": null, "f": [1, 2], "g": {"h": 1}})", error);
  ASSERT_TRUE(document) << error;
  const std::map<std::string, std::string, std::less<>> expected{{"a", "35"}, {"b", "x"}, {"c", "true"}, {"d", "2.5"}};
  EXPECT_EQ(document->values, expected);
  // A null does not fail the document; its key is left out of the values and noted among the
  // skipped ones.
  EXPECT_NE(std::find(document->skipped.begin(), document->skipped.end(), "e"), document->skipped.end());
}

TEST(ConfigDocumentTest, NamesEveryValueItLeavesOutAndReadsTheRest) {
  struct Case {
    std::string text;
    std::vector<std::string> skipped;
    std::vector<std::string> outOfRange;
  };
  const std::string hugeWhole = "1" + std::string(400, '0');
  const Case cases[] = {
      {R"({"a": 35, "g": {"h": 1}})", {"g"}, {}},
      {R"({"a": 35, "f": [1, {"x": 2}], "e": null})", {"e", "f"}, {}},
      {R"({"a": 35, "big": 1e999})", {}, {"big"}},
      {R"({"a": 35, "low": -1.5E+400, "high":1e999,"e": null})", {"e"}, {"high", "low"}},
      {R"({"a": 35, "whole": )" + hugeWhole + "}", {}, {"whole"}},
      {R"({"a": 35, "deep": [[1e999], {"x": 0.001e999}]})", {"deep"}, {}},
      {R"({"a": 1e999, "a": 35})", {}, {}},
      {R"({"a": 35, "b": 1e999, "b": []})", {"b"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto document = ConfigDocument::parse(c.text, error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->values, (std::map<std::string, std::string, std::less<>>{{"a", "35"}}));
    EXPECT_EQ(document->skipped, c.skipped);
    EXPECT_EQ(document->outOfRange, c.outOfRange);
  }
}

TEST(ConfigDocumentTest, OnlyNumbersTooLargeAreOutOfRange) {
  std::string error;
  const auto document = ConfigDocument::parse(
      R"({"tiny": 1e-999, "max": 1.7e308, "zero": 0e999, "text": "1e999 null", "n": null, "after": 1e999})", error);
  ASSERT_TRUE(document) << error;
  const std::map<std::string, std::string, std::less<>> expected{
      {"tiny", "0.0"}, {"max", "1.7e+308"}, {"zero", "0.0"}, {"text", "1e999 null"}};
  EXPECT_EQ(document->values, expected);
  EXPECT_EQ(document->skipped, std::vector<std::string>{"n"});
  EXPECT_EQ(document->outOfRange, std::vector<std::string>{"after"});
}

TEST(ConfigDocumentTest, RefusesWhatIsNotOneObject) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "not JSON"},          {"{\"a\": 1", "not JSON"},        {"[1, 2]", "not a JSON object"},
      {"35", "not a JSON object"}, {"{\"a\": 1} trailing", "not JSON"}, {"\xff\xfe", "not JSON"},
      {"1e999", "not a JSON object"}, {"{\"a\": 1e999 1}", "not JSON"}, {"{\"a\": 1e999", "not JSON"},
  };
  for (const auto& [text, why] : cases) {
    std::string error;
    EXPECT_FALSE(ConfigDocument::parse(text, error)) << text;
    EXPECT_EQ(error, why) << text;
  }
}

TEST(ConfigDocumentTest, DeepNestingIsDroppedWithoutExhaustingTheStack) {
  // A parser that calls itself for each bracket would need 100000 nested calls here. Only "a" may
  // remain, which gives the size of 1.
  const std::string deep = "{\"a\": 1, \"b\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string error;
  const auto document = ConfigDocument::parse(deep, error);
  ASSERT_TRUE(document) << error;
  EXPECT_EQ(document->values.size(), 1u);
}

}  // namespace
