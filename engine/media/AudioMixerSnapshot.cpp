/*
 * Keeps target volumes as a list of group and value pairs, matched by address, and hands itself to
 * its mixer to be blended in. Setting a group again overwrites its entry, so a lookup finds one
 * value per group.
 */
#include "engine/media/AudioMixerSnapshot.h"

#include "engine/media/AudioMixer.h"
#include "engine/log/Debug.h"

namespace engine {

AudioMixerSnapshot::AudioMixerSnapshot(AudioMixer& mixer, std::string name) : mixer_(&mixer), name_(std::move(name)) {}

AudioMixerSnapshot& AudioMixerSnapshot::setVolume(AudioMixerGroup& group, float volume) {
  if (&group.audioMixer() != mixer_) {
    Debug::LogError("AudioMixerSnapshot '" + name_ + "': group '" + group.name() + "' belongs to another mixer");
    return *this;
  }
  // Clamped as the group clamps its own volume, so a blend does not aim below silence.
  const float clamped = volume < 0 ? 0 : volume;
  for (auto& [known, value] : volumes_) {
    if (known == &group) {
      value = clamped;
      return *this;
    }
  }
  volumes_.emplace_back(&group, clamped);
  return *this;
}

float AudioMixerSnapshot::volumeFor(const AudioMixerGroup& group, float fallback) const {
  for (const auto& [known, value] : volumes_) {
    if (known == &group) return value;
  }
  return fallback;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const { mixer_->TransitionToSnapshot(*this, seconds); }

}  // namespace engine
