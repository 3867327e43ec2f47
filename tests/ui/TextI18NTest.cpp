#include <gtest/gtest.h>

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
  ~TextI18NTest() override { manager.LoadLanguage(SystemLanguage::English); }

  TextI18N& label(const char* name, const char* key, engine::GameObject* parent = nullptr) {
    return world.CreateObject(name, parent).AddComponent<TextI18N>(key);
  }

  engine::World world;
  engine::World::Scope scope;
  LanguageManager& manager = LanguageManager::Instance();
};

TEST_F(TextI18NTest, ALabelShowsItsPhraseWhenItIsMadeAndNothingBeforeItHasAKey) {
  EXPECT_EQ(label("Title", "Settings").text(), "Settings");
  engine::Debug::Capture log;
  TextI18N& unkeyed = world.CreateObject("Unkeyed").AddComponent<TextI18N>();
  EXPECT_EQ(unkeyed.text(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextI18NTest, ALanguageChangeReachesHiddenLabelsAndTheirFonts) {
  TextI18N& shown = label("Shown", "Settings");
  engine::GameObject& popup = world.CreateObject("Popup");
  TextI18N& inPopup = label("Title", "Language", &popup);
  popup.SetActive(false);
  engine::GameObject& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  auto& neverShown = hidden.AddComponent<TextI18N>("Pause");

  manager.LoadLanguage(SystemLanguage::Greek);
  EXPECT_EQ(shown.text(), "Ρυθμίσεις");
  EXPECT_EQ(inPopup.text(), "Γλώσσα");
  EXPECT_EQ(neverShown.text(), "Παύση");
  for (const TextI18N* each : {&shown, &inPopup, &neverShown}) EXPECT_EQ(each->font(), LanguageManager::GreekFontResource);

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
  for (int i = 0; i < 100; ++i) {
    great.updateText("GreatWord");
    seen.insert(great.text());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"GREAT!", "AWESOME!", "MAGIC!", "COOL!"}));
}

TEST_F(TextI18NTest, FormattedTextLastsUntilTheLanguageChanges) {
  manager.LoadLanguage(SystemLanguage::Greek);
  TextI18N& lose = label("Lose", "Coins");
  lose.caps = true;
  lose.updateText("LoseText", "120");
  EXPECT_EQ(lose.text(), "Δες μια διαφήμιση για να κερδίσεις 120 \nεπιπλέον νομίσματα;");
  lose.updateText("LevelUpText", "7", "unused");
  EXPECT_EQ(lose.text(), "έφτασες στο επίπεδο 7!");

  manager.LoadLanguage(SystemLanguage::English);
  EXPECT_EQ(lose.text(), "YOU'VE REACHED LEVEL {0}!");
  lose.format("8");
  EXPECT_EQ(lose.text(), "you've reached level 8!");
}

// A label set up wrongly (a single phrase asked for at random) keeps its text; the others
// still switch.
TEST_F(TextI18NTest, ALabelThatCannotRefreshDoesNotStopTheOthers) {
  TextI18N& broken = world.CreateObject("Broken").AddComponent<TextI18N>();
  broken.i18nKey = "Store";
  broken.random = true;
  TextI18N& fine = label("Fine", "Store");
  engine::Debug::Capture log;
  manager.LoadLanguage(SystemLanguage::Italian);
  EXPECT_EQ(fine.text(), "Negozio");
  EXPECT_TRUE(log.contains("Label 'Broken' (Store) not refreshed"));
}

}  // namespace
