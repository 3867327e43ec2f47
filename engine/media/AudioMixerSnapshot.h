#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer;
class AudioMixerGroup;

// A stored set of group volumes of one mixer ("loud music", "soft music"). Groups it does
// not name keep their volume when the mixer moves to it.
class AudioMixerSnapshot {
 public:
  AudioMixerSnapshot(AudioMixer& mixer, std::string name);
  AudioMixerSnapshot(const AudioMixerSnapshot&) = delete;
  AudioMixerSnapshot& operator=(const AudioMixerSnapshot&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }

  // The group must belong to the same mixer (otherwise logged and ignored).
  AudioMixerSnapshot& setVolume(AudioMixerGroup& group, float volume);
  // The snapshot's volume for the group, or `fallback` when it names none.
  float volumeFor(const AudioMixerGroup& group, float fallback) const;

  // Moves the mixer's group volumes to this snapshot, linearly over `seconds` (at once when
  // seconds <= 0), starting from where they are now.
  void TransitionTo(float seconds) const;

 private:
  AudioMixer* mixer_;
  std::string name_;
  std::vector<std::pair<const AudioMixerGroup*, float>> volumes_;
};

}  // namespace engine
