/*
 * Checks that the font the shared language manager gives for each language can show that
 * language's phrases, and that the text renderer uses its default font when a font cannot show a
 * text or is unknown. The first test loads each language, gathers its phrases and asks the
 * renderer about coverage in regular and bold. The others draw short texts through one helper and
 * compare the alpha masks, with an empty font name selecting the default font. The manager
 * outlives each test, so its language is set back to English afterwards.
 */
#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include <string>
#include <vector>

#include "app/sdl/TtfTextRenderer.h"
#include "engine/log/Debug.h"
#include "foundation/GameSettings.h"
#include "ui/LanguageManager.h"
#include "ui/TextCase.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::GameSettings;
using Quillmoor::Ripened::LanguageManager;
using Quillmoor::Ripened::TextCase;
using ripen::app::TextStyle;
using ripen::app::TtfTextRenderer;

// Every phrase of the current language as labels may show it: as written and in capitals.
std::vector<std::string> shownPhrases(LanguageManager& manager) {
  std::vector<std::string> shown;
  // The English entries supply the keys and tell a list from a single phrase; the text itself
  // comes from the language currently loaded, so LoadLanguage has to run first.
  for (const auto& [key, value] : manager.data().data()["phrases"]["English"].items()) {
    const auto phrases = value.is_array() ? manager.GetArray(key) : std::vector<std::string>{manager.Get(key)};
    for (const std::string& phrase : phrases) {
      shown.push_back(phrase);
      shown.push_back(TextCase::ToUpper(phrase, manager.language()));
    }
  }
  return shown;
}

class LocalizedTextRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = TtfTextRenderer::open();
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override { manager.LoadLanguage(SystemLanguage::English); }

  std::shared_ptr<const ripen::app::AlphaMask> draw(const std::string& text, const std::string& font) {
    return renderer->render(text, TextStyle{font, 32, 0, false, ripen::app::TextRun::Align::Center});
  }

  std::unique_ptr<TtfTextRenderer> renderer;
  LanguageManager& manager = LanguageManager::Instance();
};

// A font lacking a character of its language would show boxes (or, with the fallback, a
// mix of faces) on the player's screen.
TEST_F(LocalizedTextRenderTest, EachLanguagesFontHasEveryCharacterOfItsPhrases) {
  for (SystemLanguage language : GameSettings::Languages) {
    manager.LoadLanguage(language);
    ASSERT_NE(manager.GetFont(), nullptr);
    const std::string& font = manager.GetFont()->name();
    for (const std::string& phrase : shownPhrases(manager)) {
      EXPECT_TRUE(renderer->covers(font, false, phrase)) << font << ": " << phrase;
      EXPECT_TRUE(renderer->covers(font, true, phrase)) << font << " bold: " << phrase;
    }
  }
}

TEST_F(LocalizedTextRenderTest, EachTextIsDrawnInItsOwnFont) {
  const auto fallback = draw("Ripen", "");
  const auto latin = draw("Ripen", std::string(LanguageManager::DefaultFontResource));
  const auto greek = draw("Ripen", std::string(LanguageManager::GreekFontResource));
  ASSERT_TRUE(fallback && latin && greek);
  // Word, size and style are the same in all three draws, so a differing mask can come only from
  // the font.
  EXPECT_NE(latin->alpha, fallback->alpha);
  EXPECT_NE(greek->alpha, fallback->alpha);
  EXPECT_NE(latin->alpha, greek->alpha);
}

TEST_F(LocalizedTextRenderTest, TextsAFontCannotShowAreDrawnInTheDefaultFont) {
  const std::string latinFont(LanguageManager::DefaultFontResource);
  // Without this gap in the font there would be no fallback, and the comparison below would prove
  // nothing.
  ASSERT_FALSE(renderer->covers(latinFont, false, "Ελληνικά"));
  engine::Debug::Capture log;
  const auto drawn = draw("Ελληνικά", latinFont);
  const auto inDefault = draw("Ελληνικά", "");
  ASSERT_TRUE(drawn && inDefault);
  EXPECT_EQ(drawn->alpha, inDefault->alpha);
  EXPECT_TRUE(log.contains("Font '" + latinFont + "' lacks characters"));
}

TEST_F(LocalizedTextRenderTest, AnUnknownFontNameDrawsInTheDefaultFontLoggedOnce) {
  engine::Debug::Capture log;
  const auto unknown = draw("Ripen", "fonts/Nowhere");
  // A different text, so this draw is not a mere repeat of the first; the log must still hold a
  // single line for the font name.
  draw("Ripened", "fonts/Nowhere");
  const auto inDefault = draw("Ripen", "");
  ASSERT_TRUE(unknown && inDefault);
  EXPECT_EQ(unknown->alpha, inDefault->alpha);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"warning: Unknown font resource 'fonts/Nowhere'; drawing in the default font"}));
}

}  // namespace
#endif
