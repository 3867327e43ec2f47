#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SystemLanguage.h"
#include "foundation/GameSettings.h"
#include "foundation/LenientJson.h"
#include "ui/PhraseTable.h"

namespace {

using Quillmoor::Ripened::GameSettings;
using Quillmoor::Ripened::LenientJson;
using Quillmoor::Ripened::PhraseTable;
using json = nlohmann::ordered_json;

// In the order of the file, which the manager's own reading does not keep.
const json& table() {
  // Strict JSON allows no raw control characters inside strings, so the text is escaped before the
  // parse. Text that still does not parse throws, which fails the calling test.
  static const json ordered = json::parse(LenientJson::EscapeRawControls(PhraseTable::builtInText()));
  return ordered;
}

std::vector<std::string> memberNames(const json& object) {
  std::vector<std::string> names;
  for (const auto& item : object.items()) names.push_back(item.key());
  return names;
}

// A set, so order and repeats do not count: "{1} of {0}" and "{0} of {1}" give the same result,
// while a {2} in place of {1} shows.
std::set<std::string> placeholdersOf(const std::string& phrase) {
  static const std::regex placeholder(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(phrase.begin(), phrase.end(), placeholder); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// The phrases of a value: itself, or each alternative.
std::vector<std::string> phrasesOf(const json& value) {
  if (value.is_string()) return {value.get<std::string>()};
  // Throws for a value that is not an array of strings.
  return value.get<std::vector<std::string>>();
}

TEST(BuiltInPhraseTableTest, ListsTheSevenSettingsLanguagesWithTheirOwnNames) {
  const std::vector<std::pair<std::string, std::string>> expected{
      {"English", "English"},   {"German", "Deutsch"},          {"Spanish", "Español"}, {"French", "Français"},
      {"Italian", "Italiano"}, {"Portuguese", "Português(BR)"}, {"Greek", "Ελληνικά"},
  };
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& [name, own] : table()["languages"].items()) listed.emplace_back(name, own.get<std::string>());
  EXPECT_EQ(listed, expected);
  // The settings list must follow the order of the table: its second entry, for example, has to be
  // German.
  for (std::size_t i = 0; i < GameSettings::Languages.size(); ++i) {
    EXPECT_EQ(engine::systemLanguageName(GameSettings::Languages[i]), expected[i].first);
  }
  // Compares the order too, so a new language takes the same place in both objects.
  EXPECT_EQ(memberNames(table()["phrases"]), memberNames(table()["languages"]));
}

// The 36 keys of the game's first screens come first; the screens added since bring their own.
TEST(BuiltInPhraseTableTest, EveryLanguageHasTheSameKeysAndOnlyGreatWordHoldsAlternatives) {
  const std::vector<std::string> firstKeys{"TotalScore", "Level", "TotalCoins", "Store", "Settings", "Contact",
      "Language", "Pause", "Coins", "Ripened", "Awesome", "LoseText", "LevelUp", "LevelUpText", "GarbageBin",
      "MagicWand", "GreatWord", "LevelNotification01", "LevelNotification02", "CoinsNotification01",
      "CoinsNotification02", "RipenedNotification", "BinNotification01", "BinNotification02",
      "MagicWandNotification01", "MagicWandNotification02", "RipenNotification", "EarnText", "LocalNotification",
      "WatchAd", "Ads", "AdsNotificationTitle", "AdsNotification", "NoThank", "YesAgree", "IUnderstand"};
  const json& english = table()["phrases"]["English"];
  const std::vector<std::string> keys = memberNames(english);
  // Has to stop the test when keys are missing: the next line steps 36 keys in from the start,
  // which would pass the end of a shorter list.
  ASSERT_GE(keys.size(), firstKeys.size());
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 36), firstKeys);
  for (const auto& [language, phrases] : table()["phrases"].items()) {
    // Names and order: a key added to one language goes to the same place in the others.
    EXPECT_EQ(memberNames(phrases), memberNames(english)) << language;
    for (const auto& [key, value] : phrases.items()) {
      if (key == "GreatWord") {
        ASSERT_TRUE(value.is_array()) << language;
        EXPECT_EQ(value.size(), 4u) << language;
      } else {
        EXPECT_TRUE(value.is_string()) << language << " " << key;
      }
    }
  }
}

// Code fills "{0}" in; a translation that drops or renumbers one loses the number.
TEST(BuiltInPhraseTableTest, TranslationsKeepThePlaceholdersAndLineBreaksOfTheEnglish) {
  const json& english = table()["phrases"]["English"];
  for (const auto& [language, phrases] : table()["phrases"].items()) {
    for (const auto& [key, value] : phrases.items()) {
      // The first alternative stands for the whole list here; the loop below looks at each one.
      const std::string own = phrasesOf(value).front();
      const std::string reference = phrasesOf(english[key]).front();
      EXPECT_EQ(placeholdersOf(own), placeholdersOf(reference)) << language << " " << key;
      // Counted apart from the line feeds, so a "\r\n" shortened to "\n" is noticed.
      EXPECT_EQ(std::count(own.begin(), own.end(), '\r'), std::count(reference.begin(), reference.end(), '\r'))
          << language << " " << key;
      EXPECT_EQ(std::count(own.begin(), own.end(), '\n'), std::count(reference.begin(), reference.end(), '\n'))
          << language << " " << key;
      for (const std::string& phrase : phrasesOf(value)) {
        // Fatal, because front() and back() are undefined on an empty string.
        ASSERT_FALSE(phrase.empty()) << language << " " << key;
        EXPECT_NE(phrase.front(), ' ') << language << " " << key;
        EXPECT_NE(phrase.back(), ' ') << language << " " << key;
      }
    }
  }
}

TEST(BuiltInPhraseTableTest, EnglishReadsAsWritten) {
  const PhraseTable phrases(PhraseTable::builtInText());
  // Stored with a carriage return, which reads as a line break.
  EXPECT_EQ(table()["phrases"]["English"]["LoseText"], "Watch an ad to gain {0} \radditional coins?");
  EXPECT_EQ(phrases.Get("English", "LoseText"), "Watch an ad to gain {0} \nadditional coins?");
  EXPECT_EQ(phrases.Get("English", "LevelUpText"), "you've reached level {0}!");
  EXPECT_EQ(phrases.GetArray("English", "GreatWord"), (std::vector<std::string>{"Great!", "Awesome!", "Magic!", "Cool!"}));
  const std::string consent = phrases.Get("English", "AdsNotification");
  EXPECT_TRUE(consent.starts_with("Ripened personalizes your experience."));
  EXPECT_NE(consent.find("relevant to you.\n\nBy agreeing, you confirm"), std::string::npos);
  EXPECT_EQ(phrases.Get("English", "IUnderstand"),
            "I understand that i will still see ads, but they may not be as relevant to my interests.");
}

}  // namespace
