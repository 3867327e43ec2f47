#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "achievements/AchievementTexts.h"
#include "achievements/DAchievementCatalogue.h"
#include "app/render/FrameRenderer.h"
#include "app/sdl/TtfTextRenderer.h"
#include "content/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameSettings.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalCurrencyStorage.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"

namespace {

using Quillmoor::Ripened::AchievementTexts;
using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::LanguageManager;
using ripen::app::DisplayList;
using ripen::app::TextRun;

// A text's box and the rows it inks as the software renderer draws it there.
struct Drawn {
  float boxTop = 0;
  float boxBottom = 0;
  float top = 0;
  float bottom = 0;
};

// The achievement toast of the play scene, drawn by the real text renderer.
class AchievementToastLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = ripen::app::TtfTextRenderer::open();
    ASSERT_NE(text_, nullptr);
    frames_ = std::make_unique<ripen::app::FrameRenderer>(*text_);
    engine_.scenes().registerScene(ripen::content::MainScene::kName, &ripen::content::MainScene::build);
    engine_.scenes().LoadScene(ripen::content::MainScene::kName);
    engine_.step(1.0f / 60);
    ui_ = engine_.world().FindObjectOfType<Quillmoor::Ripened::CtrlUIManager>();
    ASSERT_NE(ui_, nullptr);
  }
  void TearDown() override { LanguageManager::Instance().LoadLanguage(engine::SystemLanguage::English); }

  // Shows the toast with `description` (once the last one has gone) until it has slid in, and
  // draws the frame.
  const DisplayList& showToast(const std::string& description) {
    for (int i = 0; i < 600 && toastCard()->activeInHierarchy(); ++i) engine_.step(1.0f / 60);
    ui_->showAchievement(description);
    for (int i = 0; i < 30; ++i) engine_.step(1.0f / 60);
    frames_->draw(engine_.world(), kWidth, kHeight);
    return frames_->displayList();
  }

  engine::GameObject* toastCard() { return engine_.world().Find("Canvas")->findChildPath("AchievementToast/Card"); }

  // The description of the language's achievements that takes the most lines in the toast.
  std::string tallestDescription() {
    const engine::Text& line = *ui_->achievementDescription.get();
    const int wrap = static_cast<int>(engine::RectTransform::ScreenRectOf(line.gameObject()).width);
    const int size = static_cast<int>(std::lround(line.pixelSize()));
    std::string tallest;
    int height = -1;
    for (const auto& track : DAchievementCatalogue::tracks()) {
      for (const auto& achievement : track) {
        const std::string description = AchievementTexts::description(*achievement);
        const auto mask = text_->render(description, {LanguageManager::Instance().GetFontName(), size, wrap,
                                                      line.bold(), TextRun::Align::Center});
        if (mask && mask->height > height) {
          height = mask->height;
          tallest = description;
        }
      }
    }
    return tallest;
  }

  std::optional<Drawn> drawn(const DisplayList& list, const std::string& text) {
    for (const auto& item : list.items()) {
      const auto* run = std::get_if<TextRun>(&item.shape);
      if (!run || run->text != text) continue;
      const auto mask = text_->render(run->text, {run->font, static_cast<int>(std::lround(run->pixelSize)),
                                                  static_cast<int>(run->box.width), run->bold, run->horizontal});
      if (!mask) return std::nullopt;
      const float room = run->box.height - static_cast<float>(mask->height);
      const float offset =
          run->vertical == TextRun::Align::Start ? 0 : run->vertical == TextRun::Align::End ? room : room / 2;
      int first = mask->height;
      int last = -1;
      for (int y = 0; y < mask->height; ++y) {
        for (int x = 0; x < mask->width; ++x) {
          if (mask->at(x, y) == 0) continue;
          first = std::min(first, y);
          last = y;
          break;
        }
      }
      const float top = run->box.y + offset;
      return Drawn{run->box.y, run->box.bottom(), top + static_cast<float>(first), top + static_cast<float>(last + 1)};
    }
    return std::nullopt;
  }

  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  platform::LocalAppServices appServices_{"file:///dev/null"};
  platform::AppServices::Binding::Scope appServicesScope_{appServices_};
  std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs_{*store_};
  std::unique_ptr<platform::LocalCurrencyStorage> coins_ = platform::LocalCurrencyStorage::inMemory();
  platform::CurrencyStorage::Scope wallet_{*coins_};
  std::unique_ptr<ripen::app::TtfTextRenderer> text_;
  std::unique_ptr<ripen::app::FrameRenderer> frames_;
  engine::Engine engine_;
  Quillmoor::Ripened::CtrlUIManager* ui_ = nullptr;
};

// The tallest achievement description of every language is drawn inside its own box, below the
// toast's title and inside its card: a description of two lines (Greek has several) does not
// rise into the title.
TEST_F(AchievementToastLayoutTest, EveryDescriptionFitsBelowTheTitleInsideTheCard) {
  for (const engine::SystemLanguage language : Quillmoor::Ripened::GameSettings::Languages) {
    LanguageManager::Instance().LoadLanguage(language);
    const std::string description = tallestDescription();
    SCOPED_TRACE(description);
    const DisplayList& list = showToast(description);
    const auto title = drawn(list, ui_->achievementTitle.get()->text());
    const auto line = drawn(list, description);
    ASSERT_TRUE(title && line);
    const engine::Rect card = engine::RectTransform::ScreenRectOf(*toastCard());
    EXPECT_LE(title->boxBottom, line->boxTop) << "the title's and the description's boxes overlap";
    EXPECT_GE(line->top, line->boxTop) << "the description rises out of its box, towards the title";
    EXPECT_LE(line->bottom, line->boxBottom) << "the description runs out of its box";
    EXPECT_LE(line->boxBottom, card.y + card.height) << "the description's box leaves the card";
  }
}

}  // namespace

#endif
