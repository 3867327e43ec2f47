#pragma once

#include <cstdint>
#include <memory>

#include "engine/media/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerGroup;

// Plays an AudioClip on its object. The playing position advances with the frame's time in
// the animation step (so headless runs are deterministic); the front end hears the same
// playback through AudioSystem::mix.
//
// Only an active and enabled source plays: Play on a disabled one logs a warning and does
// nothing, and disabling (or deactivating the object) stops it. With playOnAwake the source
// starts each time it becomes active and enabled.
class AudioSource final : public Component {
 public:
  // Setting the clip stops the playback.
  void setClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  // Null plays straight to the output.
  AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
  void setOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

  // Starts the clip from its beginning (again, when it was playing).
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds into the clip
  // The source's volume times its mixer group chain.
  float effectiveVolume() const;

  // Advances the position by dt seconds; a clip that does not loop stops at its end.
  // The audio system calls it.
  void step(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnTeardown() override;

 private:
  friend class AudioSystem;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioMixerGroup* group_ = nullptr;
  bool playing_ = false;
  float time_ = 0;
  std::uint64_t voice_ = 0;  // 0: none
};

}  // namespace engine
