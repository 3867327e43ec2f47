/*
 * Checks that upper-casing goes by the language as well as the letters. The same "Ελληνικά" loses
 * its accent as Greek and keeps it as English, and "istanbul" gets a dotted capital as Turkish but
 * not as Unknown. "Straße" shows that one letter may become two.
 */
#include <gtest/gtest.h>

#include "ui/TextCase.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::TextCase;

TEST(TextCaseTest, UpperCaseFollowsTheRulesOfTheLanguage) {
  const struct {
    SystemLanguage language;
    const char* text;
    const char* expected;
  } cases[] = {
      {SystemLanguage::Greek, "Ελληνικά", "ΕΛΛΗΝΙΚΑ"},
      {SystemLanguage::Greek, "Όχι, ευχαριστώ", "ΟΧΙ, ΕΥΧΑΡΙΣΤΩ"},
      {SystemLanguage::Greek, "άυλος", "ΑΫΛΟΣ"},  // the accent that splits a diphthong stays as a diaeresis
      {SystemLanguage::English, "Ελληνικά", "ΕΛΛΗΝΙΚΆ"},
      {SystemLanguage::German, "Straße", "STRASSE"},
      {SystemLanguage::French, "Génial !", "GÉNIAL !"},
      {SystemLanguage::Spanish, "¡Subiste de nivel!", "¡SUBISTE DE NIVEL!"},
      {SystemLanguage::Turkish, "istanbul", "İSTANBUL"},
      {SystemLanguage::Unknown, "istanbul {0}", "ISTANBUL {0}"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextCase::ToUpper(c.text, c.language), c.expected) << c.text;
}

TEST(TextCaseTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // The literals are split because a hex escape takes every hex digit that follows, so "\xffb"
  // would be one escape. The bytes EF BF BD are U+FFFD in UTF-8.
  EXPECT_EQ(TextCase::ToUpper("a\xff" "b", SystemLanguage::English), "A\xef\xbf\xbd" "B");
  EXPECT_EQ(TextCase::ToUpper("", SystemLanguage::Greek), "");
}

}  // namespace
