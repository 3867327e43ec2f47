#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/render/Color.h"
#include "engine/core/Vector.h"

namespace engine {

// Keyframed values of an object tree over time: transform channels, colour channels (of the
// Colored component of the target) and the active flag, each addressed by a path of child
// names from the animated object ("" is the object itself, "Canvas/Label" a grandchild).
// Values between keys are interpolated linearly; the active flag steps (it takes the value of
// the last key at or before the time). Before the first key a curve holds its first value,
// after the last key its last value.
//
// A clip is built once (content/ writes them) and then shared read-only, usually as
// std::shared_ptr<const AnimationClip>.
class AnimationClip {
 public:
  enum class Property : std::uint8_t {
    PositionX, PositionY, PositionZ,  // local position
    RotationZ,                        // local rotation, degrees
    ScaleX, ScaleY, ScaleZ,           // local scale
    ColorR, ColorG, ColorB, ColorA,   // the target's Colored component
    Active,                           // the target's own active flag (0 or 1)
  };

  struct Keyframe {
    float time = 0;
    float value = 0;
  };

  struct Curve {
    std::string path;
    Property property = Property::PositionX;
    std::vector<Keyframe> keys;  // sorted by time, never empty

    float sample(float time) const;
  };

  explicit AnimationClip(std::string name, bool loop = false);

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  // Seconds: the explicit length if one was set, else the time of the last key or event.
  float length() const;
  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Building. Keys may come in any order; an empty key list is ignored with a warning.
  AnimationClip& setLength(float seconds);
  AnimationClip& curve(std::string path, Property property, std::vector<Keyframe> keys);
  AnimationClip& position(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys);
  AnimationClip& rotation(const std::string& path, std::vector<Keyframe> keys);
  AnimationClip& scale(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys);
  AnimationClip& color(const std::string& path, const std::vector<std::pair<float, Color>>& keys);
  AnimationClip& alpha(const std::string& path, std::vector<Keyframe> keys);
  AnimationClip& active(std::string path, const std::vector<std::pair<float, bool>>& keys);
  AnimationClip& event(float time, std::string functionName, Arguments args = {});

  // A clip of length 0 that holds every curve at its last key: the pose this clip leaves
  // behind when it ends. It has no events and does not loop.
  std::shared_ptr<const AnimationClip> endPose() const;

  // The clip-local time for a playing time: wrapped for a looping clip, clamped otherwise.
  float clipTime(float playingTime) const;
  // Whether playing on from `playingTime` changes no value and fires no event: a clip that
  // does not loop and has reached its length, or a looping one without events whose curves
  // each hold one value.
  bool isStillFrom(float playingTime) const;

  // Fires, in time order, the events met while the playing time went from `from` to `to`
  // (every loop of a looping clip); an event at `from` fires only when `inclusive`. Each
  // event's CallError is caught here and logged with the clip and receiver names, and the
  // remaining events still fire.
  void fireEvents(float from, float to, bool inclusive, GameObject& receiver) const;

  static bool isColor(Property property);
  static bool steps(Property property) { return property == Property::Active; }
  static std::string_view propertyName(Property property);

 private:
  std::string name_;
  bool loop_;
  float explicitLength_ = -1;
  float lastKeyTime_ = 0;
  std::vector<Curve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
