/*
 * Blends the volumes of a mixer's groups from where they stand towards a snapshot's values. The
 * constructor makes the master first, and later groups hang below it or below a given parent.
 * Starting a transition records a start and an end volume per group, matched by index, and step
 * writes interpolated values back until the share of elapsed time reaches 1. Groups are only
 * appended, so the recorded indices stay valid.
 */
#include "engine/media/AudioMixer.h"

#include <algorithm>

#include "engine/log/Debug.h"

namespace engine {

namespace {

template <class List>
auto* findByName(const List& list, std::string_view name) {
  // With duplicate names the earliest added item wins.
  for (const auto& item : list) {
    if (item->name() == name) return item.get();
  }
  // The cast gives null the same pointer type as item.get(), as the deduced return type needs;
  // front() is not evaluated, so an empty list is fine.
  return static_cast<decltype(list.front().get())>(nullptr);
}

}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixerGroup& AudioMixer::addGroup(std::string name, AudioMixerGroup* parent) {
  if (parent && &parent->audioMixer() != this) {
    Debug::LogError("AudioMixer '" + name_ + "': parent of group '" + name + "' belongs to another mixer; using Master");
    parent = nullptr;
  }
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent ? parent : &master()));
  return *groups_.back();
}

AudioMixerSnapshot& AudioMixer::addSnapshot(std::string name) {
  snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(*this, std::move(name)));
  return *snapshots_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const { return findByName(groups_, name); }

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const { return findByName(snapshots_, name); }

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
  if (&snapshot.audioMixer() != this) {
    Debug::LogError("AudioMixer '" + name_ + "': snapshot '" + snapshot.name() + "' belongs to another mixer");
    return;
  }
  from_.clear();
  to_.clear();
  // A group the snapshot does not name gets its current volume as both start and end, so the blend
  // holds it there.
  for (const auto& group : groups_) {
    from_.push_back(group->volume());
    to_.push_back(snapshot.volumeFor(*group, group->volume()));
  }
  target_ = &snapshot;
  elapsed_ = 0;
  duration_ = seconds;
  // Zero or negative seconds apply the end volumes at once, so step never divides by such a
  // duration.
  transitioning_ = seconds > 0;
  if (!transitioning_) apply(1);
}

void AudioMixer::step(float dt) {
  if (!transitioning_) return;
  elapsed_ += dt;
  // Going from 1 to 0.2 over 2 s, 0.5 s in gives a share of 0.25 and a volume of 0.8.
  const float share = std::min(1.0f, elapsed_ / duration_);
  apply(share);
  if (share >= 1) transitioning_ = false;
}

void AudioMixer::apply(float share) {
  // Bounded by from_, so groups added after the transition began are left alone.
  for (std::size_t i = 0; i < from_.size(); ++i) groups_[i]->setVolume(from_[i] + (to_[i] - from_[i]) * share);
}

}  // namespace engine
