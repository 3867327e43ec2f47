#include "engine/animation/Animation.h"

#include "engine/animation/AnimationRegistry.h"
#include "engine/log/Debug.h"
#include "engine/core/World.h"

namespace engine {

void Animation::Awake() { AnimationRegistry::of(gameObject().world()).add(*this); }

void Animation::OnTeardown() { AnimationRegistry::of(gameObject().world()).remove(*this); }

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) {
    Debug::LogWarning("Animation on '" + gameObject().name() + "': AddClip without a clip ('" + name + "')");
    return;
  }
  if (name.empty()) name = clip->name();
  const int existing = find(name);
  if (existing < 0) {
    entries_.push_back({std::move(name), std::move(clip), false, {}});
    return;
  }
  // The new clip has other curves and no bindings yet, so playback of the old one ends here; Stop
  // also changes the generation, which a running step notices.
  if (playing_ == existing) Stop();
  entries_[static_cast<std::size_t>(existing)] = {std::move(name), std::move(clip), false, {}};
}

int Animation::find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const int index = find(name);
  return index < 0 ? nullptr : entries_[static_cast<std::size_t>(index)].clip.get();
}

bool Animation::Play(std::string_view name, float startSeconds) {
  const int index = find(name);
  if (index < 0) {
    Debug::LogWarning("Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
    return false;
  }
  playing_ = index;
  // Paths are found again at every start: children made since the last play (new tile views) count.
  entries_[static_cast<std::size_t>(index)].bound = false;
  time_ = startSeconds;
  fresh_ = true;
  ++generation_;
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0;
  ++generation_;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && entries_[static_cast<std::size_t>(playing_)].name == name;
}

std::string_view Animation::playingClip() const {
  return playing_ >= 0 ? std::string_view(entries_[static_cast<std::size_t>(playing_)].name) : std::string_view{};
}

void Animation::bind(Entry& entry) {
  entry.bound = true;
  const std::string owner = "Animation clip '" + entry.name + "'";
  entry.bindings.clear();
  // One index is stored per curve, in curve order, because apply pairs the two lists by position.
  for (const auto& curve : entry.clip->curves()) entry.bindings.push_back(bindings_.bind(gameObject(), curve, owner));
}

void Animation::apply(const Entry& entry, float clipTime) const {
  const auto& curves = entry.clip->curves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    // A curve that could not be bound is skipped here, since write does not check for -1.
    if (entry.bindings[i] >= 0) bindings_.write(entry.bindings[i], curves[i].sample(clipTime));
  }
}

void Animation::step(float dt) {
  if (playing_ < 0) return;
  Entry& entry = entries_[static_cast<std::size_t>(playing_)];
  if (!entry.bound) bind(entry);
  const std::shared_ptr<const AnimationClip> clip = entry.clip;  // an event may replace the entry
  const unsigned generation = generation_;
  const float from = time_;
  time_ += dt;
  const bool inclusive = fresh_;
  fresh_ = false;
  clip->fireEvents(from, time_, inclusive, gameObject());
  if (generation != generation_) return;  // an event played or stopped a clip; that one starts next step
  // The entry is looked up again because an event may have added a clip under a new name, which
  // can move the entries in memory without changing the generation.
  apply(entries_[static_cast<std::size_t>(playing_)], clip->clipTime(time_));
  // Tested after the pose is written, so a step that overshoots still leaves the last pose: at 0.6
  // s in a 0.4 s clip, clipTime gives 0.4.
  if (!clip->loop() && time_ >= clip->length()) playing_ = -1;
}

}  // namespace engine
