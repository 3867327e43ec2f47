/*
 * Checks that labels show the phrase for their key and follow each language change in text and
 * font. Labels are created in a world belonging to the test, but they take their phrases from the
 * shared LanguageManager, whose LoadLanguage refreshes the labels that exist. The tests therefore
 * mostly set up a label, load a language and read the label back. They cover inactive labels,
 * capitals, random alternatives, formatted arguments and a label whose refresh fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "ui/LanguageManager.h"
#include "ui/TextI18N.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::LanguageManager;
using Quillmoor::Ripened::TextI18N;

class TextI18NTest : public ::testing::Test {
 protected:
  TextI18NTest() : scope(world) { manager.LoadLanguage(SystemLanguage::English); }
  // The body of the destructor runs before the members are destroyed, so this last refresh still
  // finds the world and its labels alive.
  ~TextI18NTest() override { manager.LoadLanguage(SystemLanguage::English); }

  TextI18N& label(const char* name, const char* key, engine::GameObject* parent = nullptr) {
    return world.CreateObject(name, parent).AddComponent<TextI18N>(key);
  }

  engine::World world;
  // Declared after the world it is built from, so it is also destroyed before it.
  engine::World::Scope scope;
  LanguageManager& manager = LanguageManager::Instance();
};

TEST_F(TextI18NTest, ALabelShowsItsPhraseWhenItIsMadeAndNothingBeforeItHasAKey) {
  EXPECT_EQ(label("Title", "Settings").text(), "Settings");
  engine::Debug::Capture log;
  // Without a key there must be no lookup at all; looking up an empty key would log a missing
  // phrase, which the empty log rules out.
  TextI18N& unkeyed = world.CreateObject("Unkeyed").AddComponent<TextI18N>();
  EXPECT_EQ(unkeyed.text(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextI18NTest, ALanguageChangeReachesHiddenLabelsAndTheirFonts) {
  TextI18N& shown = label("Shown", "Settings");
  engine::GameObject& popup = world.CreateObject("Popup");
  TextI18N& inPopup = label("Title", "Language", &popup);
  // The two hidden cases differ: this label was made while its parent was active, whereas the one
  // under "Hidden" is added to an object that is already inactive and so has never been shown.
  popup.SetActive(false);
  engine::GameObject& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  auto& neverShown = hidden.AddComponent<TextI18N>("Pause");

  manager.LoadLanguage(SystemLanguage::Greek);
  EXPECT_EQ(shown.text(), "Ρυθμίσεις");
  EXPECT_EQ(inPopup.text(), "Γλώσσα");
  EXPECT_EQ(neverShown.text(), "Παύση");
  for (const TextI18N* each : {&shown, &inPopup, &neverShown}) EXPECT_EQ(each->font(), LanguageManager::GreekFontResource);

  // Going from Greek to French checks the way back as well, since a label that kept the Greek font
  // would pass the first half.
  manager.LoadLanguage(SystemLanguage::French);
  EXPECT_EQ(inPopup.text(), "Langue");
  for (const TextI18N* each : {&shown, &inPopup, &neverShown}) EXPECT_EQ(each->font(), LanguageManager::DefaultFontResource);
}

TEST_F(TextI18NTest, CapitalsFollowTheLanguage) {
  TextI18N& title = world.CreateObject("Title").AddComponent<TextI18N>();
  title.caps = true;
  const struct {
    SystemLanguage language;
    const char* key;
    const char* expected;
  } cases[] = {
      {SystemLanguage::Greek, "Settings", "ΡΥΘΜΙΣΕΙΣ"},
      {SystemLanguage::Greek, "LocalNotification", "ΩΡΑ ΓΙΑ ΩΡΙΜΑΝΣΗ!"},
      {SystemLanguage::French, "Settings", "PARAMÈTRES"},
      {SystemLanguage::Portuguese, "Settings", "CONFIGURAÇÕES"},
      {SystemLanguage::German, "TotalCoins", "MÜNZEN GESAMT"},
  };
  for (const auto& c : cases) {
    manager.LoadLanguage(c.language);
    // The language is loaded while the title still has the key of the case before, so the expected
    // text comes from this call.
    title.updateText(c.key);
    EXPECT_EQ(title.text(), c.expected);
  }
}

TEST_F(TextI18NTest, ARandomCapitalLabelShowsOneOfTheAlternativesInCapitals) {
  manager.LoadLanguage(SystemLanguage::English);
  TextI18N& great = world.CreateObject("Great").AddComponent<TextI18N>();
  great.random = true;
  great.caps = true;
  std::set<std::string> seen;
  // No seed is set here. At equal odds, 100 draws miss a given one of the four alternatives with a
  // chance of 0.75^100, about 3e-13.
  for (int i = 0; i < 100; ++i) {
    great.updateText("GreatWord");
    seen.insert(great.text());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"GREAT!", "AWESOME!", "MAGIC!", "COOL!"}));
}

// A formatted label keeps its key and arguments: a language change shows them in the new
// language and font, as they were formatted (not upper-cased); a plain key drops them.
TEST_F(TextI18NTest, FormattedTextKeepsItsArgumentsAcrossLanguageChanges) {
  manager.LoadLanguage(SystemLanguage::Greek);
  TextI18N& lose = label("Lose", "Coins");
  lose.caps = true;
  lose.updateText("LoseText", "120");
  EXPECT_EQ(lose.text(), "Δες μια διαφήμιση για να κερδίσεις 120 \nεπιπλέον νομίσματα;");
  const struct {
    const char* step;
    std::function<void()> act;
    SystemLanguage language;
    const char* expected;
  } cases[] = {
      {"updateText, one argument", [&] { lose.updateText("LevelUpText", "7"); }, SystemLanguage::English,
       "you've reached level 7!"},
      {"updateText, two arguments", [&] { lose.updateText("LevelUpText", "9", "unused"); }, SystemLanguage::German,
       "du hast Level 9 erreicht!"},
      {"format", [&] { lose.format("8"); }, SystemLanguage::Italian, "hai raggiunto il livello 8!"},
      {"a plain key", [&] { lose.updateText("Settings"); }, SystemLanguage::English, "SETTINGS"},
  };
  // The steps build on each other and must keep their order: format("8") passes no key and relies
  // on "LevelUpText" from the step before. "unused" has no placeholder in that phrase and is
  // dropped.
  for (const auto& c : cases) {
    // The step runs in the language of the previous round, Greek for the first, and every round
    // then switches to a different one. The expected text can thus only come from the refresh,
    // which has to remember the key and arguments.
    c.act();
    manager.LoadLanguage(c.language);
    EXPECT_EQ(lose.text(), c.expected) << c.step;
    EXPECT_EQ(lose.font(), LanguageManager::DefaultFontResource) << c.step;
  }
  // The rounds above all end in the default font, so a formatted label is taken back to Greek to
  // see its font change too.
  lose.updateText("LevelUpText", "3");
  manager.LoadLanguage(SystemLanguage::Greek);
  EXPECT_EQ(lose.text(), "έφτασες στο επίπεδο 3!");
  EXPECT_EQ(lose.font(), LanguageManager::GreekFontResource);
}

// A label set up wrongly (a single phrase asked for at random) keeps its text; the others
// still switch.
TEST_F(TextI18NTest, ALabelThatCannotRefreshDoesNotStopTheOthers) {
  TextI18N& broken = world.CreateObject("Broken").AddComponent<TextI18N>();
  // Setting the fields directly looks nothing up, so the failure waits until LoadLanguage
  // refreshes the labels. "Store" is a single phrase, and asking for it as a list throws.
  broken.i18nKey = "Store";
  broken.random = true;
  TextI18N& fine = label("Fine", "Store");
  engine::Debug::Capture log;
  manager.LoadLanguage(SystemLanguage::Italian);
  EXPECT_EQ(fine.text(), "Negozio");
  EXPECT_TRUE(log.contains("Label 'Broken' (Store) not refreshed"));
}

}  // namespace
