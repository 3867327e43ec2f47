/*
 * Holds an animation as data: one float curve per path and property, plus timed events. The
 * builder methods split vectors and colours into single channels and pass them through curve,
 * which keeps keys sorted and never stores an empty list; sampling relies on both. A player maps
 * its running time with clipTime, samples the curves there, and calls fireEvents with the span it
 * has just crossed. The playing position stays with the caller, so one clip can serve several
 * players.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

// Holds the first value before the first key and the last value after the last key, and blends
// linearly in between. With keys (0, 0) and (0.4, 10), time 0.1 gives a share of 0.25 and the
// value 2.5.
float AnimationClip::Curve::sample(float time) const {
  // The first key later than `time`; the one before it is at or before `time`.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  if (after == keys.begin()) return keys.front().value;
  const Keyframe& before = *(after - 1);
  // Stepping properties keep the earlier key's value until the next key is reached.
  if (after == keys.end() || before.time == time || steps(property)) return before.value;
  // The divisor is above zero, because the later key lies strictly after `time` and the earlier
  // one does not.
  const float share = (time - before.time) / (after->time - before.time);
  return before.value + (after->value - before.value) * share;
}

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

// A negative explicitLength_ means that no length was set; the clip then ends at its last key or
// event.
float AnimationClip::length() const { return explicitLength_ >= 0 ? explicitLength_ : lastKeyTime_; }

AnimationClip& AnimationClip::setLength(float seconds) {
  // A negative argument becomes a length of 0 and does not bring back the automatic length.
  explicitLength_ = std::max(seconds, 0.0f);
  return *this;
}

AnimationClip& AnimationClip::curve(std::string path, Property property, std::vector<Keyframe> keys) {
  if (keys.empty()) {
    Debug::LogWarning("AnimationClip '" + name_ + "': curve " + std::string(propertyName(property)) + " of '" +
                      path + "' has no keys and is ignored");
    return *this;
  }
  // The sort is stable so that two keys at one time make a jump in the order given: with (0.2, 0)
  // then (0.2, 1), the curve heads for 0 before 0.2 and is 1 from 0.2 on.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  lastKeyTime_ = std::max(lastKeyTime_, keys.back().time);
  curves_.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

namespace {

// Picks one component out of every key and keeps the times, so the resulting curves share their
// key times.
template <class T, class Get>
std::vector<AnimationClip::Keyframe> channel(const std::vector<std::pair<float, T>>& keys, Get get) {
  std::vector<AnimationClip::Keyframe> out;
  out.reserve(keys.size());
  for (const auto& [time, value] : keys) out.push_back({time, get(value)});
  return out;
}

}  // namespace

AnimationClip& AnimationClip::position(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys) {
  curve(path, Property::PositionX, channel(keys, [](Vector3 v) { return v.x; }));
  curve(path, Property::PositionY, channel(keys, [](Vector3 v) { return v.y; }));
  return curve(path, Property::PositionZ, channel(keys, [](Vector3 v) { return v.z; }));
}

AnimationClip& AnimationClip::rotation(const std::string& path, std::vector<Keyframe> keys) {
  return curve(path, Property::RotationZ, std::move(keys));
}

AnimationClip& AnimationClip::scale(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys) {
  curve(path, Property::ScaleX, channel(keys, [](Vector3 v) { return v.x; }));
  curve(path, Property::ScaleY, channel(keys, [](Vector3 v) { return v.y; }));
  return curve(path, Property::ScaleZ, channel(keys, [](Vector3 v) { return v.z; }));
}

AnimationClip& AnimationClip::color(const std::string& path, const std::vector<std::pair<float, Color>>& keys) {
  curve(path, Property::ColorR, channel(keys, [](Color c) { return c.r; }));
  curve(path, Property::ColorG, channel(keys, [](Color c) { return c.g; }));
  curve(path, Property::ColorB, channel(keys, [](Color c) { return c.b; }));
  return curve(path, Property::ColorA, channel(keys, [](Color c) { return c.a; }));
}

AnimationClip& AnimationClip::alpha(const std::string& path, std::vector<Keyframe> keys) {
  return curve(path, Property::ColorA, std::move(keys));
}

AnimationClip& AnimationClip::active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
  return curve(std::move(path), Property::Active, channel(keys, [](bool on) { return on ? 1.0f : 0.0f; }));
}

AnimationClip& AnimationClip::event(float time, std::string functionName, Arguments args) {
  AnimationEvent added{std::max(time, 0.0f), std::move(functionName), std::move(args)};
  // Inserting after events of equal time makes simultaneous events fire in the order they were
  // added.
  auto at = std::upper_bound(events_.begin(), events_.end(), added.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  // An event later than the last key lengthens a clip that has no explicit length, so the clip
  // does not end before it.
  lastKeyTime_ = std::max(lastKeyTime_, added.time);
  events_.insert(at, std::move(added));
  return *this;
}

// Each curve is reduced to its last value under a single key, so sampling the pose gives that
// value at any time. Events are not carried over.
std::shared_ptr<const AnimationClip> AnimationClip::endPose() const {
  auto pose = std::make_shared<AnimationClip>(name_ + " (end)");
  for (const Curve& c : curves_) pose->curve(c.path, c.property, {{0, c.keys.back().value}});
  return pose;
}

float AnimationClip::clipTime(float playingTime) const {
  const float len = length();
  // Avoids a division by zero length in fmod, which would give NaN.
  if (len <= 0) return 0;
  if (!loop_) return std::clamp(playingTime, 0.0f, len);
  const float wrapped = std::fmod(playingTime, len);
  // fmod keeps the sign of its first argument: in a 1 s loop, 2.25 becomes 0.25, and -0.25 is
  // lifted to 0.75.
  return wrapped < 0 ? wrapped + len : wrapped;
}

// Tells whether the pose no longer changes from this time on and no loop events are due. A looping
// clip qualifies only without events and with each curve constant across its keys.
bool AnimationClip::isStillFrom(float playingTime) const {
  if (!loop_) return playingTime >= length();
  if (!events_.empty()) return false;
  return std::all_of(curves_.begin(), curves_.end(), [](const Curve& curve) {
    return std::all_of(curve.keys.begin(), curve.keys.end(),
                       [&](const Keyframe& key) { return key.value == curve.keys.front().value; });
  });
}

namespace {

// The start is normally left out and the end counted, so an event exactly on the border of two
// steps fires in the first one only.
bool within(float time, float from, float to, bool inclusive) {
  return (inclusive ? time >= from : time > from) && time <= to;
}

void fireLogged(const AnimationEvent& event, GameObject& receiver, const std::string& clipName) {
  try {
    // A CallError is logged and swallowed here, so the remaining events of the step still fire;
    // other exceptions pass through.
    event.fire(receiver);
  } catch (const CallError& error) {
    Debug::LogError("AnimationEvent '" + event.functionName + "' of clip '" + clipName + "' on '" +
                    receiver.name() + "' failed: " + error.what());
  }
}

}  // namespace

void AnimationClip::fireEvents(float from, float to, bool inclusive, GameObject& receiver) const {
  if (events_.empty() || to < from) return;
  const float len = length();
  if (!loop_ || len <= 0) {
    for (const auto& event : events_) {
      if (within(event.time, from, to, inclusive)) fireLogged(event, receiver, name_);
    }
    return;
  }
  // The span may cross one or more loop ends, so each loop it touches is checked with the event
  // times shifted. In a 1 s clip, a step from 0.9 to 1.3 covers loops 0 and 1, and an event at
  // 0.25 fires as 1.25.
  const auto firstLoop = static_cast<long>(std::floor(from / len));
  const auto lastLoop = static_cast<long>(std::floor(to / len));
  for (long loop = firstLoop; loop <= lastLoop; ++loop) {
    const float offset = static_cast<float>(loop) * len;
    for (const auto& event : events_) {
      if (within(event.time + offset, from, to, inclusive)) fireLogged(event, receiver, name_);
    }
  }
}

bool AnimationClip::isColor(Property property) {
  return property == Property::ColorR || property == Property::ColorG || property == Property::ColorB ||
         property == Property::ColorA;
}

std::string_view AnimationClip::propertyName(Property property) {
  // Without a default case, compilers can warn when a property is added but not named here.
  switch (property) {
    case Property::PositionX: return "position.x";
    case Property::PositionY: return "position.y";
    case Property::PositionZ: return "position.z";
    case Property::RotationZ: return "rotation.z";
    case Property::ScaleX: return "scale.x";
    case Property::ScaleY: return "scale.y";
    case Property::ScaleZ: return "scale.z";
    case Property::ColorR: return "color.r";
    case Property::ColorG: return "color.g";
    case Property::ColorB: return "color.b";
    case Property::ColorA: return "color.a";
    case Property::Active: return "active";
  }
  return "unknown";
}

}  // namespace engine
