/*
 * Checks that language values and their names convert into each other without loss, and that
 * values and names outside the set give an empty name or no language.
 */
#include <gtest/gtest.h>

#include "engine/core/SystemLanguage.h"

namespace {

using engine::SystemLanguage;

TEST(SystemLanguageTest, NamesAndNumbersGoBothWays) {
  EXPECT_EQ(engine::systemLanguageName(SystemLanguage::Greek), "Greek");
  EXPECT_EQ(engine::systemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
  EXPECT_EQ(engine::systemLanguageFromName("Portuguese"), SystemLanguage::Portuguese);
  // Relies on Unknown being the highest number. Two languages sharing a name would fail here,
  // since the name leads back to just one.
  for (int number = 0; number <= static_cast<int>(SystemLanguage::Unknown); ++number) {
    const auto language = static_cast<SystemLanguage>(number);
    EXPECT_EQ(engine::systemLanguageFromName(engine::systemLanguageName(language)), language) << number;
  }
}

TEST(SystemLanguageTest, OtherNumbersAndNamesAreNoLanguage) {
  EXPECT_EQ(engine::systemLanguageName(static_cast<SystemLanguage>(43)), "");
  EXPECT_EQ(engine::systemLanguageName(static_cast<SystemLanguage>(-1)), "");
  // Matching is exact: a different case or a trailing space is enough to miss.
  for (const char* name : {"", "greek", "Greek ", "Klingon"}) EXPECT_EQ(engine::systemLanguageFromName(name), std::nullopt) << name;
}

}  // namespace
