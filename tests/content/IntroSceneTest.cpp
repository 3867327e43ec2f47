#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "content/IntroScene.h"
#include "content/PlaySceneSounds.h"
#include "content/StudioMarkClip.h"
#include "content/TitleClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Time.h"
#include "scene/CtrlIntro.h"

namespace {

using Quillmoor::Ripened::CtrlIntro;
using ripen::content::IntroScene;

std::vector<std::uint8_t> frameOf(const engine::VideoClip& clip, int index) {
  std::vector<std::uint8_t> rgba(clip.frameBytes());
  clip.renderFrame(index, rgba.data());
  return rgba;
}

// Mean absolute difference per byte, from 0 for equal frames to 255. The subtraction is done in
// int, so 10 against 200 gives 190 and does not wrap. Both frames must be the same size and not
// empty.
double meanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

// Throws with the object's name when it is not found, so the test fails with a readable message.
// The object must carry a VideoPlayer.
engine::VideoPlayer& player(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  if (!object) throw std::runtime_error(std::string(name) + " is not shown");
  return *object->GetComponent<engine::VideoPlayer>();
}

TEST(IntroSceneTest, PlaysTheStudioMarkThenTheTitleThenLoadsThePlayScene) {
  engine::Engine engine;
  bool playSceneBuilt = false;
  bool soundsReadBefore = false;
  engine.scenes().registerScene("main_scene", [&](engine::World&) {
    playSceneBuilt = true;
    soundsReadBefore = ripen::content::PlaySceneSounds::allRead();
  });
  engine.scenes().registerScene(IntroScene::kName, &IntroScene::build);
  ASSERT_TRUE(engine.scenes().LoadScene(IntroScene::kName));

  engine.step(1.0f / 60);
  EXPECT_EQ(player("VideoT").clip()->name(), "QuillmoorMark");
  EXPECT_TRUE(player("VideoT").isPlaying());
  EXPECT_EQ(engine::GameObject::Find("VideoD"), nullptr) << "the title waits hidden";
  while (engine::Time::of(engine.world()).time() < 5) engine.step(1.0f / 60);
  EXPECT_EQ(player("VideoD").clip()->name(), "RipenTitle");
  EXPECT_TRUE(player("VideoD").isPlaying());
  while (engine::Time::of(engine.world()).time() < 6.15) engine.step(1.0f / 60);
  EXPECT_TRUE(playSceneBuilt);
  EXPECT_TRUE(soundsReadBefore) << "the play scene's sounds are read while the intro plays, not in its build";
  EXPECT_EQ(engine.scenes().activeSceneName(), "main_scene");
}

// What a player does during the intro, at one second: nothing, a tap (a click is the same
// pointer), or a key.
enum class Input { None, Tap, Key };

class IntroSkipTest : public ::testing::Test {
 protected:
  // Plays the intro until the play scene is active; the time it became active.
  double playIntro(Input input) {
    engine::Engine engine;
    engine.scenes().registerScene("main_scene", [](engine::World&) {});
    engine.scenes().registerScene(IntroScene::kName, &IntroScene::build);
    EXPECT_TRUE(engine.scenes().LoadScene(IntroScene::kName));
    const auto now = [&] { return engine::Time::of(engine.world()).time(); };
    bool acted = false;
    while (engine.scenes().activeSceneName() != "main_scene" && now() < 10) {
      if (!acted && now() >= 1) {
        acted = true;
        if (input == Input::Tap) {
          engine::Touch::of(engine.world()).pointerDown(0, {270, 480});
          engine.step(kStep);
          engine::Touch::of(engine.world()).pointerUp(0, {270, 480});
        } else if (input == Input::Key) {
          engine::Keyboard::of(engine.world()).press("A");
        }
      }
      engine.step(kStep);
      if (now() > 3 && now() < 3 + kStep) seenDuringTheIntro_ = engine::PlayerPrefs::HasKey(CtrlIntro::kSeenKey);
    }
    return now();
  }

  static constexpr float kStep = 0.05f;  // few video frames drawn: the clips are not what is tested
  const std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::inMemory();
  const engine::PlayerPrefs::Scope prefs_{*store_};
  bool seenDuringTheIntro_ = false;
};

TEST_F(IntroSkipTest, TheFirstIntroPlaysInFullWhateverThePlayerDoes) {
  for (const Input input : {Input::Tap, Input::Key}) {
    store_->DeleteAll();
    EXPECT_GE(playIntro(input), CtrlIntro::kChangeVideoDelay + CtrlIntro::kLoadGameDelay);
    EXPECT_FALSE(seenDuringTheIntro_) << "stored only once the intro has played to its end";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CtrlIntro::kSeenKey), 1);
  }
}

TEST_F(IntroSkipTest, ALaterIntroEndsAtATapOrAKey) {
  engine::PlayerPrefs::SetInt(CtrlIntro::kSeenKey, 1);
  const struct {
    Input input;
    double from;
    double to;
  } cases[] = {
      {Input::Tap, 1, 1.2},
      {Input::Key, 1, 1.2},
      {Input::None, 6.1, 6.3},  // untouched, it plays in full
  };
  for (const auto& c : cases) {
    const double ended = playIntro(c.input);
    EXPECT_GE(ended, c.from) << static_cast<int>(c.input);
    EXPECT_LT(ended, c.to) << static_cast<int>(c.input);
  }
}

// Each clip lasts at least its turn on screen (4.6 s, then 1.5 s until the load), and the
// studio's last frame is the title's first, so the switch does not flash.
TEST(IntroSceneTest, ClipsCoverTheirTurnAndJoinWithoutAJump) {
  const auto studio = ripen::content::StudioMarkClip::make();
  const auto title = ripen::content::TitleClip::make();
  EXPECT_GE(studio->length(), 4.6f - 1e-4f);
  EXPECT_GE(title->length(), 1.5f);
  EXPECT_LT(meanDifference(frameOf(*studio, studio->frameCount() - 1), frameOf(*title, 0)), 2.0);
  // Without this and the next check, two blank clips would pass the join test above.
  EXPECT_GT(meanDifference(frameOf(*studio, 100), frameOf(*studio, studio->frameCount() - 1)), 2.0)
      << "the mark itself shows before the fade";
  EXPECT_GT(meanDifference(frameOf(*title, title->frameCount() - 1), frameOf(*title, 0)), 2.0);
}

}  // namespace
