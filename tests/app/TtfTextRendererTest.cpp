/*
 * Checks, in builds with SDL, that the text renderer's cache survives forgetUndrawn() only for
 * texts drawn since the last frameStarts(), using pointer identity to tell a cached mask from a
 * new one.
 */
#include <gtest/gtest.h>

#if RIPEN_WITH_SDL
#include <memory>
#include <string>

#include "app/sdl/TtfTextRenderer.h"

namespace {

using ripen::app::AlphaMask;
using ripen::app::TextStyle;
using ripen::app::TtfTextRenderer;

class TtfTextRendererCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = TtfTextRenderer::open();
    ASSERT_NE(renderer, nullptr);
  }
  std::shared_ptr<const AlphaMask> draw(const std::string& text) { return renderer->render(text, TextStyle{}); }

  std::unique_ptr<TtfTextRenderer> renderer;
};

TEST_F(TtfTextRendererCacheTest, RestKeepsTheLatestFramesTextsAndRendersOthersAnewAlike) {
  renderer->frameStarts();
  // Holding this pointer keeps the old mask alive, so a new mask can't be given the same address
  // and the inequality below is reliable.
  const auto hidden = draw("Settings");
  const auto shown = draw("Play");
  renderer->frameStarts();
  EXPECT_EQ(draw("Play"), shown) << "a text drawn again comes from the cache";
  renderer->forgetUndrawn();

  EXPECT_EQ(draw("Play"), shown) << "the latest frame's text stays";
  const auto again = draw("Settings");
  ASSERT_TRUE(hidden && again);
  EXPECT_NE(again, hidden) << "a text the latest frame did not draw was let go";
  EXPECT_EQ(again->width, hidden->width);
  EXPECT_EQ(again->height, hidden->height);
  EXPECT_EQ(again->alpha, hidden->alpha);
}

}  // namespace
#endif
