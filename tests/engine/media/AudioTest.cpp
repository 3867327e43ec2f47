/*
 * Checks the audio path from clips through sources and mixer groups to the samples handed to a
 * device. The game side changes volumes and playback and moves them on with stepAnimation, while
 * mix() is called as a device would call it and fills a buffer from the voices that are playing.
 * MixerTest covers group volumes and snapshot transitions, SourceTest covers playback and mixing,
 * and the AudioClip tests cover the conversion of raw samples. The last test runs both sides on
 * separate threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Debug;
using engine::GameObject;
using engine::World;

class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    // loud names both groups, while soft names only music; the transition tests rely on that gap
    // to show that effects is left alone.
    loud.setVolume(music, 1).setVolume(effects, 0.8f);
    soft.setVolume(music, 0.2f);
  }

  World world;
  // The references below come from this mixer, so it has to be declared, and thereby initialised,
  // before them.
  std::shared_ptr<AudioMixer> mixer = AudioSystem::of(world).createMixer("Main");
  engine::AudioMixerGroup& music = mixer->addGroup("Music");
  engine::AudioMixerGroup& effects = mixer->addGroup("Effects");
  engine::AudioMixerSnapshot& loud = mixer->addSnapshot("loud");
  engine::AudioMixerSnapshot& soft = mixer->addSnapshot("soft");
};

TEST_F(MixerTest, TransitionInterpolatesOverItsDuration) {
  effects.setVolume(0.4f);
  soft.TransitionTo(1);
  EXPECT_TRUE(mixer->inTransition());
  engine::stepAnimation(world, 0.5f);
  // Halfway from 1 to 0.2 is 0.6.
  EXPECT_FLOAT_EQ(music.volume(), 0.6f);
  EXPECT_FLOAT_EQ(effects.volume(), 0.4f) << "a group the snapshot does not name keeps its volume";
  engine::stepAnimation(world, 0.5f);
  EXPECT_FLOAT_EQ(music.volume(), 0.2f);
  EXPECT_FALSE(mixer->inTransition());
  EXPECT_EQ(mixer->targetSnapshot(), &soft);
}

TEST_F(MixerTest, NewTransitionStartsFromTheCurrentVolumes) {
  soft.TransitionTo(1);
  engine::stepAnimation(world, 0.5f);  // music 0.6
  loud.TransitionTo(2);
  engine::stepAnimation(world, 1);
  // Music starts from the 0.6 it had reached, not from soft's 0.2, and after one of two seconds is
  // halfway to 1: 0.8. Effects goes from 1 to 0.8 and is at 0.9.
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
  EXPECT_FLOAT_EQ(effects.volume(), 0.9f);
  soft.TransitionTo(0);
  EXPECT_FLOAT_EQ(music.volume(), 0.2f) << "no duration: at once";
  EXPECT_FALSE(mixer->inTransition());
}

TEST_F(MixerTest, SourceHearsItsGroupChain) {
  mixer->master().setVolume(0.5f);
  music.setVolume(0.5f);
  AudioSource& source = world.CreateObject("music").AddComponent<AudioSource>();
  source.setVolume(0.8f);
  source.setOutputAudioMixerGroup(&music);
  // The volumes along the chain multiply: source 0.8 x music 0.5 x master 0.5 = 0.2.
  EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.2f);
}

TEST_F(MixerTest, SnapshotOfAnotherMixerIsRefused) {
  auto other = AudioSystem::of(world).createMixer("Other");
  engine::AudioMixerGroup& foreign = other->addGroup("Foreign");
  Debug::Capture capture;
  // Both calls cross from one mixer to the other. Each is logged and has no further effect, so no
  // transition starts.
  soft.setVolume(foreign, 0);
  other->TransitionToSnapshot(soft, 1);
  EXPECT_FALSE(other->inTransition());
  EXPECT_TRUE(capture.contains("group 'Foreign' belongs to another mixer"));
  EXPECT_TRUE(capture.contains("snapshot 'soft' belongs to another mixer"));
}

class SourceTest : public ::testing::Test {
 protected:
  std::vector<float> mix(int frames, int rate, int channels) {
    // Filled with a value no test expects, so a sample that mix() fails to write shows up, also
    // where silence is due.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
    audio.mix(out.data(), frames, rate, channels);
    return out;
  }

  World world;
  AudioSystem& audio = AudioSystem::of(world);
  // Four frames at 8 kHz: 0.5 ms of sound.
  std::shared_ptr<const AudioClip> ramp = AudioClip::fromFloat("ramp", 8000, 1, {0.5f, -0.5f, 0.25f, 1.0f});
  GameObject& object = world.CreateObject("Sound");
  AudioSource& source = object.AddComponent<AudioSource>();
};

TEST_F(SourceTest, MixesAKnownClipIntoEveryChannelWithItsVolume) {
  source.setClip(ramp);
  source.setVolume(0.5f);
  source.Play();
  // Each mono sample is halved and copied to both channels: 0.5 becomes 0.25, 0.25. The clip has
  // four frames, so the last two of the six are silent.
  EXPECT_EQ(mix(6, 8000, 2), (std::vector<float>{0.25f, 0.25f, -0.25f, -0.25f, 0.125f, 0.125f, 0.5f, 0.5f, 0, 0, 0, 0}));
  EXPECT_EQ(audio.voiceCount(), 0) << "the finished voice is dropped";
  EXPECT_EQ(mix(2, 8000, 2), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(SourceTest, ResamplesLinearlyAndLoops) {
  source.setClip(AudioClip::fromFloat("two", 4000, 1, {0, 1}));
  source.setLoop(true);
  source.Play();
  // At twice the clip's rate each output frame moves on by half a clip frame. The fourth value
  // lies between the last sample, 1, and the first, 0, because a looping clip interpolates across
  // its seam.
  EXPECT_EQ(mix(6, 8000, 1), (std::vector<float>{0, 0.5f, 1, 0.5f, 0, 0.5f}));
}

TEST_F(SourceTest, StereoClipFoldsIntoAMonoDeviceAndInt16IsScaled) {
  source.setClip(AudioClip::fromInt16("stereo", 8000, 2, {16384, 0, -32768, 0}));
  source.Play();
  std::vector<std::int16_t> out(3, 7);
  audio.mix(out.data(), 3, 8000, 1);
  // The two channels are averaged: 16384 and 0 give 8192, -32768 and 0 give -16384. The third
  // frame lies past the end and must overwrite the 7 with silence.
  EXPECT_EQ(out, (std::vector<std::int16_t>{8192, -16384, 0}));
}

TEST_F(SourceTest, MixerVolumeReachesTheVoiceOnTheNextStep) {
  auto mixer = audio.createMixer("Main");
  engine::AudioMixerGroup& group = mixer->addGroup("Effects");
  source.setOutputAudioMixerGroup(&group);
  source.setClip(AudioClip::fromFloat("dc", 8000, 1, std::vector<float>(8000, 1.0f)));
  source.Play();
  group.setVolume(0.25f);
  // A playing voice keeps the volume it was given until the next step, so the group's 0.25 is not
  // heard yet.
  EXPECT_EQ(mix(1, 8000, 1), (std::vector<float>{1}));
  engine::stepAnimation(world, 0.01f);
  EXPECT_EQ(mix(1, 8000, 1), (std::vector<float>{0.25f}));
}

TEST_F(SourceTest, PositionAdvancesWithFrameTimeUntilTheClipEnds) {
  // 50 samples at 100 Hz last 0.5 s, so the second step of 0.25 s lands exactly on the end and
  // stops the source, without any call to mix().
  source.setClip(AudioClip::fromFloat("tone", 100, 1, std::vector<float>(50, 0.1f)));  // 0.5 s
  source.Play();
  engine::stepAnimation(world, 0.25f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  engine::stepAnimation(world, 0.25f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0);

  source.setLoop(true);
  source.Play();
  engine::stepAnimation(world, 0.375f);
  engine::stepAnimation(world, 0.25f);
  EXPECT_TRUE(source.isPlaying());
  // 0.375 + 0.25 = 0.625 s, which wraps past the 0.5 s clip to 0.125 s.
  EXPECT_FLOAT_EQ(source.time(), 0.125f);
}

TEST_F(SourceTest, OnlyAnActiveEnabledSourcePlays) {
  source.setClip(ramp);
  source.Play();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying()) << "disabling stops";
  EXPECT_EQ(audio.voiceCount(), 0);
  Debug::Capture capture;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(capture.contains("Can not play a disabled audio source"));

  source.setEnabled(true);
  source.Play();
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying()) << "hiding the object stops";
}

TEST_F(SourceTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
  source.setClip(ramp);
  source.setPlayOnAwake(true);
  source.setLoop(true);
  // The source was already enabled when the flag was set, so it has to be hidden and shown again
  // to trigger the start.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.setClip(ramp);
  EXPECT_FALSE(source.isPlaying()) << "a new clip stops the playback";
}

TEST_F(SourceTest, RestartingCutsTheEarlierVoice) {
  source.setClip(ramp);
  source.Play();
  source.Play();
  // Playing again replaces the source's voice, so one source does not sound twice.
  EXPECT_EQ(audio.voiceCount(), 1);
  world.Destroy(object);
  world.DestroyPending();
  EXPECT_EQ(audio.voiceCount(), 0) << "a destroyed source falls silent";
}

TEST(AudioClipTest, SixteenBitPcmPlaysAsTheFloatsItStandsFor) {
  Debug::Capture capture;
  // Five values in two channels make two whole frames; the fifth value is dropped and logged.
  const auto pcm = AudioClip::fromInt16("pcm", 8000, 2, {16384, -32768, 32767, -1, 5});
  const auto floats = AudioClip::fromFloat("floats", 8000, 2, {0.5f, -1.0f, 32767.0f / 32768, -1.0f / 32768});
  EXPECT_EQ(pcm->samples(), 2);
  EXPECT_EQ(pcm->data(), floats->data());
  // Runs one step past both ends of frames and channels, so the two clips must also agree on what
  // they return out of range.
  for (int frame = -1; frame <= 2; ++frame) {
    for (int channel = -1; channel <= 2; ++channel) {
      EXPECT_EQ(pcm->sample(frame, channel), floats->sample(frame, channel)) << frame << ", " << channel;
    }
  }
  EXPECT_TRUE(capture.contains("AudioClip 'pcm': 1 samples beyond the last whole frame are dropped"));
  // Zero channels can form no frames, so the clip is empty.
  EXPECT_EQ(AudioClip::fromInt16("broken", 8000, 0, {1, 2})->samples(), 0);
}

TEST(AudioClipTest, BadPcmGivesAPlayableClip) {
  Debug::Capture capture;
  auto broken = AudioClip::fromFloat("broken", 0, 2, {0.1f, 0.2f});
  EXPECT_EQ(broken->samples(), 0);
  EXPECT_FLOAT_EQ(broken->length(), 0);
  auto ragged = AudioClip::fromFloat("ragged", 8000, 2, {0.1f, 0.2f, 0.3f});
  EXPECT_EQ(ragged->samples(), 1);
  EXPECT_FLOAT_EQ(ragged->sample(0, 1), 0.2f);
  // Frame 1 would have begun with the dropped 0.3; reading past the last whole frame gives
  // silence.
  EXPECT_FLOAT_EQ(ragged->sample(1, 0), 0);
  EXPECT_TRUE(capture.contains("AudioClip 'broken'"));
  EXPECT_TRUE(capture.contains("1 samples beyond the last whole frame are dropped"));
}

// Run under the thread sanitizer preset, this checks the voice hand-over between threads.
TEST_F(SourceTest, DeviceThreadMixesWhileTheGamePlaysAndStops) {
  source.setClip(AudioClip::fromFloat("long", 8000, 1, std::vector<float>(800, 0.5f)));
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> buffer(2 * 64);
    while (!done) audio.mix(buffer.data(), 64, 48000, 2);
  });
  for (int i = 0; i < 300; ++i) {
    source.Play();
    engine::stepAnimation(world, 0.001f);
    // Stopping only on each third pass makes the device thread meet both voices being replaced and
    // voices being removed.
    if (i % 3 == 0) source.Stop();
  }
  // The flag has to be set before the join, because the device loop ends only when it sees it.
  done = true;
  device.join();
  // The last pass, i = 299, plays without stopping, so a voice may still be there to remove.
  source.Stop();
  EXPECT_EQ(audio.voiceCount(), 0);
}

}  // namespace
