/*
 * Checks how sound effects share a fixed set of audio sources. Each effect takes the next source
 * in a ring, and the game's settings decide whether it is played at all. The tests call the
 * manager directly and then look at the clips in the sources and at the ring's position. No test
 * advances the clock, so an effect that was started is still playing when it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlSoundManager.h"

namespace {

using Quillmoor::Ripened::CtrlSoundManager;

std::shared_ptr<const engine::AudioClip> clip(const char* name) {
  return engine::AudioClip::fromFloat(name, 8000, 1, std::vector<float>(800, 0.1f));
}

// "Managers" with the game controller's settings and, below it, a sound manager with three
// effect sources.
class CtrlSoundManagerTest : public ::testing::Test {
 protected:
  CtrlSoundManagerTest() {
    {
      engine::World::Batch batch(world);
      // The manager works with the sources found on its own object, so their number here sets the
      // size of the ring: three.
      for (int i = 0; i < 3; ++i) soundObject.AddComponent<engine::AudioSource>();
      sound = &soundObject.AddComponent<CtrlSoundManager>();
    }
    // Set after the manager was created, so the settings have to be looked up when an effect is
    // played and not kept from the start.
    game.settings = std::make_shared<Quillmoor::Ripened::GameSettings>(true, true, engine::SystemLanguage::English, nullptr);
  }

  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& managers = world.CreateObject("Managers");
  Quillmoor::Ripened::CtrlGame& game = managers.AddComponent<Quillmoor::Ripened::CtrlGame>();
  engine::GameObject& soundObject = world.CreateObject("SoundManager", &managers);
  CtrlSoundManager* sound = nullptr;
};

TEST_F(CtrlSoundManagerTest, TheFourthEffectCutsOffTheOldestOfThreeSources) {
  ASSERT_EQ(sound->audiosources.size(), 3u);
  const auto a = clip("a"), b = clip("b"), c = clip("c"), d = clip("d");
  for (const auto& effect : {a, b, c}) sound->playSound(effect);
  // The index names the source to use next, not the one used last. After a, b and c in sources 0,
  // 1 and 2 it is back at 0, so d replaces a there and the index moves to 1.
  EXPECT_EQ(sound->currentPlayer, 0);
  sound->playSound(d);
  EXPECT_EQ(sound->audiosources[0]->clip(), d);
  EXPECT_TRUE(sound->audiosources[0]->isPlaying());
  EXPECT_EQ(sound->audiosources[1]->clip(), b);
  EXPECT_EQ(sound->currentPlayer, 1);
}

TEST_F(CtrlSoundManagerTest, WithSoundOffNothingStartsAndTheRingStays) {
  game.settings->hasSound = false;
  sound->playSound(clip("a"));
  sound->playTransformSFX(7);
  // A muted effect must not use up a turn in the ring.
  EXPECT_EQ(sound->currentPlayer, 0);
  for (const auto* source : sound->audiosources) EXPECT_FALSE(source->isPlaying());
}

TEST_F(CtrlSoundManagerTest, MergeSoundsGoByValueAndTheSwitchDisablesTheSources) {
  for (std::size_t i = 0; i < sound->transformSFXs.size(); ++i) sound->transformSFXs[i] = clip("merge");
  const auto e = clip("E");
  // Values count from 1 and the list from 0, so value 7 plays entry 6. Every other entry holds a
  // different clip, which makes a lookup that is off by one visible.
  sound->transformSFXs[6] = e;
  sound->playTransformSFX(7);
  EXPECT_EQ(sound->audiosources[0]->clip(), e);
  sound->playTransformSFX(0);
  EXPECT_EQ(sound->currentPlayer, 1) << "an unknown value plays nothing";
  sound->ToggleSounds(false);
  for (const auto* source : sound->audiosources) EXPECT_FALSE(source->enabled());
}

}  // namespace
