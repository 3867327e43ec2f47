/*
 * Checks that the music fades between a loud and a soft mix, by stepping the mixer directly and
 * reading the group's volume.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "scene/CtrlMusicManager.h"

namespace {

using Quillmoor::Ripened::CtrlMusicManager;

class CtrlMusicManagerTest : public ::testing::Test {
 protected:
  CtrlMusicManagerTest() {
    loud.setVolume(group, 1);
    soft.setVolume(group, 0.25f);
    {
      engine::World::Batch batch(world);
      object.AddComponent<engine::AudioSource>().setOutputAudioMixerGroup(&group);
      music = &object.AddComponent<CtrlMusicManager>();
    }
    // The mixes are assigned only after the batch has closed, so the manager has to come up
    // without them.
    music->loudMusic = &loud;
    music->softMusic = &soft;
  }

  void seconds(float s) {
    // Steps are a tenth of a second and the count is cut to a whole number, so 0.5 gives five
    // steps and anything below a tenth is lost.
    for (int i = 0; i < static_cast<int>(s * 10); ++i) mixer->step(0.1f);
  }

  engine::World world;
  engine::World::Scope scope{world};
  std::shared_ptr<engine::AudioMixer> mixer = engine::AudioSystem::of(world).createMixer("Music");
  engine::AudioMixerGroup& group = mixer->addGroup("Music");
  engine::AudioMixerSnapshot& loud = mixer->addSnapshot("Loud");
  engine::AudioMixerSnapshot& soft = mixer->addSnapshot("Soft");
  engine::GameObject& object = world.CreateObject("Music");
  CtrlMusicManager* music = nullptr;
};

TEST_F(CtrlMusicManagerTest, MovesBetweenTheMixesInOneSecond) {
  music->musicSoft();
  seconds(0.5f);
  // Halfway along a straight fade from 1 to 0.25: 1 - 0.75 * 0.5 = 0.625.
  EXPECT_NEAR(group.volume(), 0.625f, 1e-4f);
  seconds(0.5f);
  EXPECT_NEAR(group.volume(), 0.25f, 1e-4f);
  music->musicLoud();
  seconds(1);
  EXPECT_NEAR(group.volume(), 1, 1e-4f);
}

TEST_F(CtrlMusicManagerTest, DoesNothingWhileTheMusicSourceIsOff) {
  object.GetComponent<engine::AudioSource>()->setEnabled(false);
  music->musicSoft();
  seconds(1);
  // With its source disabled the manager ignores the request, so no fade begins.
  EXPECT_FLOAT_EQ(group.volume(), 1);
}

}  // namespace
