#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Colored;
class GameObject;

// The animated properties of one object tree, resolved once from (path, property) to the
// object and component they change, so that stepping a clip does no lookups. A target that
// has been destroyed since is skipped.
class AnimationBindings {
 public:
  // Index of the binding for the curve's path and property under root, shared by every curve
  // that names the same pair; -1 (with a warning naming `owner`) when the path does not lead
  // to an object or a colour curve's target has no Colored component.
  int bind(GameObject& root, const AnimationClip::Curve& curve, const std::string& owner);

  int size() const { return static_cast<int>(bindings_.size()); }
  float read(int binding) const;
  void write(int binding, float value) const;
  void clear();

 private:
  struct Target {
    std::weak_ptr<GameObject> object;
    GameObject* raw = nullptr;
    Colored* colored = nullptr;
  };
  struct Binding {
    int target = -1;
    AnimationClip::Property property = AnimationClip::Property::PositionX;
  };

  int targetFor(GameObject& object);
  bool alive(const Binding& binding) const { return !targets_[binding.target].object.expired(); }

  std::vector<Target> targets_;
  std::vector<Binding> bindings_;
};

}  // namespace engine
