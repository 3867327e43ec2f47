/*
 * Holds one group's gain and multiplies it with its ancestors' gains on each request, so a change
 * to a parent counts at once without being pushed down to its children.
 */
#include "engine/media/AudioMixerGroup.h"

#include <algorithm>

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

void AudioMixerGroup::setVolume(float volume) { volume_ = std::max(volume, 0.0f); }

float AudioMixerGroup::effectiveVolume() const {
  float volume = 1;
  for (const AudioMixerGroup* group = this; group; group = group->parent_) volume *= group->volume_;
  return volume;
}

}  // namespace engine
