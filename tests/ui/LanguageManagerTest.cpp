/*
 * Checks language selection, phrase lookup, random picks, font choice and debug marking on the
 * shared LanguageManager instance. The fixture holds a reference to that one object, so whatever a
 * test sets on it outlives the test, and TearDown puts the language and the debug flag back.
 * Several tests loop over GameSettings::Languages, so a language added there is covered without
 * further edits, provided the phrase table supports it.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/SystemLanguage.h"
#include "foundation/GameSettings.h"
#include "ui/LanguageManager.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::GameSettings;
using Quillmoor::Ripened::LanguageManager;

class LanguageManagerTest : public ::testing::Test {
 protected:
  // The random seed is not restored here, so a test that depends on a particular sequence of draws
  // has to seed for itself.
  void TearDown() override {
    manager.debug = false;
    manager.LoadLanguage(SystemLanguage::English);
  }
  LanguageManager& manager = LanguageManager::Instance();
};

TEST_F(LanguageManagerTest, OnlyLanguagesOfTheTableAreSelectedOthersMeanEnglish) {
  for (SystemLanguage language : GameSettings::Languages) {
    manager.LoadLanguage(language);
    EXPECT_EQ(manager.language(), language);
  }
  for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::Unknown, static_cast<SystemLanguage>(99)}) {
    // Greek is loaded first so that the English found afterwards must come from the fallback and
    // cannot be left over from the round before.
    manager.LoadLanguage(SystemLanguage::Greek);
    manager.LoadLanguage(language);
    EXPECT_EQ(manager.language(), SystemLanguage::English);
  }
}

TEST_F(LanguageManagerTest, LanguagesByNameMustBeSystemLanguages) {
  manager.LoadLanguage("Greek");
  EXPECT_EQ(manager.language(), SystemLanguage::Greek);
  // "Japanese" is a valid system language the game has no table for, so it means English; a name
  // that is no system language throws instead. "greek" is among those, as names are matched with
  // their case.
  manager.LoadLanguage("Japanese");
  EXPECT_EQ(manager.language(), SystemLanguage::English);
  for (const char* name : {"Klingon", "greek", ""}) {
    EXPECT_THROW(manager.LoadLanguage(std::string_view(name)), std::invalid_argument) << name;
  }
}

TEST_F(LanguageManagerTest, PhrasesFollowTheLanguage) {
  manager.LoadLanguage(SystemLanguage::German);
  EXPECT_EQ(manager.Get("Settings"), "Einstellungen");
  manager.LoadLanguage(SystemLanguage::Greek);
  EXPECT_EQ(manager.Get("Settings"), "Ρυθμίσεις");
  manager.LoadLanguage(SystemLanguage::English);
  // The phrase comes back raw, with {0} still in it; filling in arguments is not the manager's
  // work.
  EXPECT_EQ(manager.Get("LoseText"), "Watch an ad to gain {0} \nadditional coins?");
}

TEST_F(LanguageManagerTest, AKeyTheTableLacksIsEmptyInEveryLanguage) {
  for (SystemLanguage language : GameSettings::Languages) {
    manager.LoadLanguage(language);
    EXPECT_EQ(manager.Get("FBLoginTitle"), "");
    EXPECT_TRUE(manager.GetArray("FBLoginTitle").empty());
    EXPECT_EQ(manager.GetRandom("FBLoginTitle"), "");
  }
}

TEST_F(LanguageManagerTest, RandomPicksReachEveryAlternative) {
  manager.seedRandom(7);
  for (SystemLanguage language : GameSettings::Languages) {
    manager.LoadLanguage(language);
    const auto alternatives = manager.GetArray("GreatWord");
    const std::set<std::string> all(alternatives.begin(), alternatives.end());
    std::set<std::string> seen;
    // The fixed seed makes the draws repeatable. With four equally likely alternatives, 200 draws
    // miss a given one with a chance of 0.75^200, about 1e-25. Comparing whole sets also catches a
    // draw that is not in the list.
    for (int draw = 0; draw < 200; ++draw) seen.insert(manager.GetRandom("GreatWord"));
    EXPECT_EQ(seen, all) << engine::systemLanguageName(language);
  }
}

TEST_F(LanguageManagerTest, TheFontIsGreeksOnlyForGreek) {
  // These are assertions that end the test, because the lines below dereference both fonts.
  ASSERT_NE(manager.DefaultFont, nullptr);
  ASSERT_NE(manager.GreekFont, nullptr);
  EXPECT_EQ(manager.DefaultFont->name(), LanguageManager::DefaultFontResource);
  EXPECT_EQ(manager.GreekFont->name(), LanguageManager::GreekFontResource);
  manager.LoadLanguage(SystemLanguage::Greek);
  EXPECT_EQ(manager.GetFont(), manager.GreekFont);
  manager.LoadLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.GetFont(), manager.DefaultFont);
}

TEST_F(LanguageManagerTest, DebugMarksEveryPhrase) {
  manager.LoadLanguage(SystemLanguage::English);
  manager.debug = true;
  EXPECT_EQ(manager.Get("Store"), "i18n: Store");
  EXPECT_EQ(manager.GetArray("GreatWord").front(), "i18n: Great!");
  // The mark is put even before an empty result, so a missing key shows up on screen in debug
  // mode.
  EXPECT_EQ(manager.Get("FBLoginTitle"), "i18n: ");
}

}  // namespace
