/*
 * Checks the opening sequence on a simulated clock: the studio clip, the title clip, then the play
 * scene. Scenes are registered as builder functions, so loading one by name runs the fixture's own
 * setup. Each test steps the engine in frames of 1/60 s and looks at the state just before and at
 * a change. The changes fall on whole frames: 4.6 s is frame 276 and 6.1 s is frame 366.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/media/VideoPlayer.h"
#include "engine/time/Time.h"
#include "scene/CtrlIntro.h"

namespace {

using Quillmoor::Ripened::CtrlIntro;

// Frame i of a clip has red = i; the clips are longer than their turn on screen.
std::shared_ptr<const engine::VideoClip> numbered(const char* name) {
  return engine::VideoClip::fromGenerator(name, 1, 1, 30, 300, [](int index, std::uint8_t* rgba) {
    // One byte holds 0 to 255, so the red value starts again at 0 from frame 256.
    rgba[0] = static_cast<std::uint8_t>(index);
    rgba[1] = rgba[2] = 0;
    rgba[3] = 255;
  });
}

// An intro scene as content builds it (two players, the second hidden), and a stand-in play
// scene that notes the clock when it is built.
class CtrlIntroTest : public ::testing::Test {
 protected:
  CtrlIntroTest() {
    engine.scenes().registerScene("intro", [this](engine::World& world) { buildIntro(world, true); });
    engine.scenes().registerScene("intro without videos", [this](engine::World& world) { buildIntro(world, false); });
    engine.scenes().registerScene("main_scene", [this](engine::World& world) {
      // Notes the clock from inside the builder, so the test learns when the scene was really
      // built and not just when it was asked for.
      playSceneBuiltAt = engine::Time::of(world).time();
      world.CreateObject("Managers");
    });
  }

  void buildIntro(engine::World& world, bool withVideos) {
    CtrlIntro& intro = world.CreateObject("Intro").AddComponent<CtrlIntro>();
    // Leaves the controller with both player fields unset, which is the case the second test
    // needs.
    if (!withVideos) return;
    studio = &world.CreateObject("VideoT").AddComponent<engine::VideoPlayer>();
    title = &world.CreateObject("VideoD").AddComponent<engine::VideoPlayer>();
    for (engine::VideoPlayer* player : {studio, title}) {
      player->setClip(numbered(player == studio ? "studio" : "title"));
      player->setPlayOnAwake(true);
    }
    // The title is set to play on awake, so it must stay inactive until its turn; otherwise it
    // would run behind the studio clip and not be at its first frame when shown.
    title->gameObject().SetActive(false);
    intro.videoPlayerT = studio;
    intro.videoPlayerD = title;
  }

  // Plays frames of 1/60 s until the clock reaches `seconds`.
  void playUntil(double seconds) {
    while (engine::Time::of(engine.world()).time() + 1e-9 < seconds) engine.step(1.0f / 60);
  }

  engine::Engine engine;
  // These two point into the intro scene and may be used only while it is loaded. After the change
  // of scene the test looks the object up by name instead.
  engine::VideoPlayer* studio = nullptr;
  engine::VideoPlayer* title = nullptr;
  std::optional<double> playSceneBuiltAt;
};

TEST_F(CtrlIntroTest, StudioThenTitleThenThePlaySceneLoadsAt6Point1Seconds) {
  ASSERT_TRUE(engine.scenes().LoadScene("intro"));
  // Stops one frame before the change, so the checks here and after the next step pin it to a
  // single frame.
  playUntil(4.6 - 1.0 / 60);
  EXPECT_TRUE(studio->isPlaying());
  EXPECT_FALSE(title->gameObject().activeSelf());

  playUntil(4.6);
  EXPECT_FALSE(studio->gameObject().activeSelf());
  EXPECT_TRUE(title->isPlaying());
  EXPECT_EQ(title->frame(), 0) << "the title starts from its first frame";

  playUntil(6.1 - 1.0 / 60);
  EXPECT_FALSE(engine.scenes().loading());
  playUntil(6.1);
  EXPECT_TRUE(engine.scenes().loading()) << "the load is requested in the frame that reaches 6.1 s";
  EXPECT_EQ(engine.scenes().activeSceneName(), "intro") << "the intro keeps running while the play scene loads";
  playUntil(6.1 + 1.0 / 60);
  EXPECT_EQ(engine.scenes().activeSceneName(), "main_scene");
  ASSERT_TRUE(playSceneBuiltAt);
  // Requested in frame 366, the scene is built in the next one. The clock carries on across the
  // change of scene instead of starting again at 0, and the tolerance absorbs the rounding of
  // several hundred added frame times.
  EXPECT_NEAR(*playSceneBuiltAt, 6.1 + 1.0 / 60, 1e-4);
  EXPECT_EQ(engine::GameObject::Find("VideoD"), nullptr) << "the intro is gone";
}

TEST_F(CtrlIntroTest, IntroWithoutItsVideosWarnsAndStillLeadsToTheGame) {
  engine::Debug::Capture capture;
  ASSERT_TRUE(engine.scenes().LoadScene("intro without videos"));
  // Missing clips do not hold up the sequence: the play scene is active within 6.2 s all the same.
  playUntil(6.2);
  EXPECT_TRUE(capture.contains("CtrlIntro: videoPlayerT is not set"));
  EXPECT_TRUE(capture.contains("CtrlIntro: videoPlayerD is not set"));
  EXPECT_EQ(engine.scenes().activeSceneName(), "main_scene");
}

}  // namespace
