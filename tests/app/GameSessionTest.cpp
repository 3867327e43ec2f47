// The window sleeps when the session has nothing to show: these check that the demo scene
// really comes to rest, that an unchanged picture is not shown again, and that a click
// ends the rest.
#include "app/session/GameSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/render/NoTextRenderer.h"
#include "app/session/ServiceBindings.h"
#include "content/DemoMover.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "tests/support/TempFolder.h"

namespace {

using ripen::app::FrontEnd;
using ripen::app::GameSession;
using ripen::app::PixelBuffer;

class CountingFrontEnd final : public FrontEnd {
 public:
  int width() const override { return 180; }
  int height() const override { return 320; }
  void pollEvents(Events&) override {}
  void present(const PixelBuffer&) override { ++presented; }
  ripen::app::TextRenderer& text() override { return text_; }

  int presented = 0;

 private:
  ripen::app::NoTextRenderer text_;
};

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(session.loadScene("demo", error)) << error;
  }
  // Steps at 60 frames a second until the engine has nothing due; false after `limit` frames.
  bool runToRest(int limit) {
    for (int i = 0; i < limit; ++i) {
      session.step(1.0f / 60);
      session.present();
      if (session.engine().secondsUntilDue() == engine::Time::kNever) return true;
    }
    return false;
  }

  engine::Debug::Capture quiet;
  CountingFrontEnd frontEnd;
  GameSession session{frontEnd};
};

TEST_F(GameSessionTest, DemoComesToRestAndShowsNothingNewThen) {
  ASSERT_TRUE(runToRest(4 * 60)) << "the mover's first round lasts two seconds";
  const int shown = frontEnd.presented;
  EXPECT_GT(shown, 60) << "every frame of the round changed the picture";
  session.step(1.0f / 60);
  EXPECT_FALSE(session.present());
  EXPECT_EQ(frontEnd.presented, shown);
}

TEST_F(GameSessionTest, AClickEndsTheRestUntilItsRoundAndPulseAreOver) {
  ASSERT_TRUE(runToRest(4 * 60));
  auto* button = session.world().Find("Canvas")->transform().Find("Button")->gameObject().GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(session.engine().secondsUntilDue(), 0);
  session.step(1.0f / 60);
  EXPECT_TRUE(session.present());
  EXPECT_TRUE(session.world().Find("Mover")->GetComponent<ripen::content::DemoMover>()->moving());
  EXPECT_TRUE(runToRest(4 * 60));
}

// The play scene with the window's services bound to a folder of its own, for as long as the
// session lives (unbound, it would start the process-long fallback services, whose threads
// nobody joins).
class GameSessionPlaySceneTest : public ::testing::Test {
 protected:
  TempFolder dir;
  const ripen::app::ServiceBindings services{dir.path()};
  engine::Debug::Capture quiet;
  CountingFrontEnd frontEnd;
  GameSession session{frontEnd};
};

// A scene built at the end of a frame has run no Start and no animator yet (the play scene's
// popups all show then): no picture of it is drawn or shown until its first frame, and the
// session asks for that frame at once.
TEST_F(GameSessionPlaySceneTest, AJustBuiltSceneIsShownAfterItsFirstFrame) {
  std::string error;
  ASSERT_TRUE(session.loadScene("demo", error)) << error;
  session.step(1.0f / 60);
  session.present();
  session.engine().scenes().LoadSceneAsync("main_scene");
  session.step(1.0f / 60);
  ASSERT_TRUE(session.engine().scenes().awaitingFirstFrame());
  const int shown = frontEnd.presented;
  EXPECT_TRUE(session.present()) << "its first frame is to follow at once";
  EXPECT_EQ(frontEnd.presented, shown) << "nothing drawn of the unstarted scene is shown";
  session.step(1.0f / 60);
  EXPECT_TRUE(session.present());
  EXPECT_EQ(frontEnd.presented, shown + 1);
}

}  // namespace

namespace {

// Ctrl+Q quits at once, wherever the game is (the keyboard's Escape is the back key as well:
// desktop.script shows it asking on the home screen).
TEST_F(GameSessionTest, CtrlQQuits) {
  session.keyDown("Q");
  session.step(1.0f / 60);
  EXPECT_FALSE(session.quitting());
  session.keyDown("Ctrl+Q");
  EXPECT_TRUE(session.quitting());
}

}  // namespace
