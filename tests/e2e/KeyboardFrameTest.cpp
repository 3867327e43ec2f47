// An arrow key's move is seen in the frame that reads the key, not one frame later: the window
// shows that frame as soon as it is drawn, so a later first step would add a frame's time to
// what the player waits for.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "tests/e2e/PlaySession.h"

namespace {

constexpr float kStep = 1.0f / 60;

class KeyboardFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frames(30);
    session().keyDown("Left");  // the first arrow takes the piece onto the board
    frames(30);
  }

  ripen::app::GameSession& session() { return play.session; }

  void frames(int count) {
    for (int i = 0; i < count; ++i) session().step(kStep);
  }

  engine::Vector3 piece() { return play.game()->nextPiece->transform().position(); }

  PlaySession play{true};
};

TEST_F(KeyboardFrameTest, TheFrameSteppedWithAnArrowShowsThePieceMoved) {
  struct Case {
    const char* key;
    float dx, dy;  // one cell, in world units (y grows upwards)
  };
  const Case cases[] = {{"Right", 1, 0}, {"Down", 0, -1}, {"Left", -1, 0}, {"Up", 0, 1}};
  for (const Case& c : cases) {
    const engine::Vector3 from = piece();
    const std::uint64_t before = session().render().digest();
    session().keyDown(c.key);
    session().step(kStep);
    EXPECT_NE(session().render().digest(), before) << c.key << ": the frame that read the key looks as before";
    const engine::Vector3 shown = piece();
    const float along = c.dx != 0 ? (shown.x - from.x) / c.dx : (shown.y - from.y) / c.dy;
    EXPECT_GT(along, 0.1f) << c.key << ": the piece has not started its move";
    EXPECT_LT(along, 1.0f) << c.key << ": the move is eased, not a jump";
    frames(10);
    EXPECT_NEAR(piece().x, from.x + c.dx, 1e-4f) << c.key;
    EXPECT_NEAR(piece().y, from.y + c.dy, 1e-4f) << c.key;
  }
}

}  // namespace
