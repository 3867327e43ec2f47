#include <gtest/gtest.h>

#include <string>

#include "foundation/LenientJson.h"

namespace {

using Quillmoor::Ripened::LenientJson;

TEST(LenientJsonTest, RawControlCharactersInsideStringsAreKept) {
  const std::string text = "{\"a\": \"one\ntwo\rthree\r\nfour\tfive\x01\"}";
  EXPECT_EQ(LenientJson::Parse(text)["a"], "one\ntwo\rthree\r\nfour\tfive\x01");
}

// The pre-pass must know where strings end: escaped quotes and backslashes, quotes in
// comments and line breaks between members are not inside strings.
TEST(LenientJsonTest, StringBoundariesAreFoundPastEscapesAndComments) {
  const std::string text =
      "{\n"
      "  // a comment with a \" quote\n"
      "  \"quote\": \"say \\\"hi\\\"\nnow\",\n"
      "  /* another \" one */ \"slash\": \"C:\\\\\",\n"
      "  \"after\": \"x\ry\"\r\n"
      "}";
  const auto json = LenientJson::Parse(text);
  EXPECT_EQ(json["quote"], "say \"hi\"\nnow");
  EXPECT_EQ(json["slash"], "C:\\");
  EXPECT_EQ(json["after"], "x\ry");
}

TEST(LenientJsonTest, TextThatIsNotJsonStillFails) {
  for (const char* text : {"", "{\"a\": }", "{\"open\": \"no end}", "{\"a\": 1 /* unclosed"}) {
    EXPECT_THROW(LenientJson::Parse(text), nlohmann::json::parse_error) << text;
  }
}

}  // namespace
