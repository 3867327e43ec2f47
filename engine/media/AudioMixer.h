#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AudioMixerGroup.h"
#include "engine/media/AudioMixerSnapshot.h"

namespace engine {

// Groups with volumes and snapshots of those volumes, with timed transitions between them.
// Made through AudioSystem::createMixer, so that the animation step advances its
// transitions; groups and snapshots live as long as the mixer.
class AudioMixer {
 public:
  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  AudioMixerGroup& master() { return *groups_.front(); }

  // A new group under `parent` (the master when null).
  AudioMixerGroup& addGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerSnapshot& addSnapshot(std::string name);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

  // See AudioMixerSnapshot::TransitionTo; a snapshot of another mixer is logged and ignored.
  void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
  bool inTransition() const { return transitioning_; }
  // The snapshot of the last transition (null before the first).
  const AudioMixerSnapshot* targetSnapshot() const { return target_; }

  // Advances a running transition by dt seconds.
  void step(float dt);

 private:
  void apply(float share);

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  const AudioMixerSnapshot* target_ = nullptr;
  bool transitioning_ = false;
  std::vector<float> from_;
  std::vector<float> to_;
  float elapsed_ = 0;
  float duration_ = 0;
};

}  // namespace engine
