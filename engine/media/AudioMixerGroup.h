#pragma once

#include <string>

namespace engine {

class AudioMixer;

// A bus of an AudioMixer that sources play into. Its volume is a linear gain (1 is unity);
// what a source hears is its own volume times the volumes of its group and every parent
// group up to the mixer's master.
class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to >= 0
  float effectiveVolume() const;

 private:
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volume_ = 1;
};

}  // namespace engine
