#pragma once

#include <string_view>

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale of an object relative to its parent.
// The hierarchy itself lives in GameObject; Transform offers the usual views of it.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  // Path of child names separated by '/', as in "Canvas/Button"; null when absent.
  Transform* Find(std::string_view path) const;

  Vector3 localPosition{};
  float localRotationZ = 0;  // degrees, counter-clockwise
  Vector3 localScale = Vector3::one();

  Vector3 position() const;  // world position through the parent chain
  void setPosition(Vector3 world);
  float rotationZ() const;  // world rotation
  Vector3 lossyScale() const;

  // Maps a point of this transform's local space into world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  GameObject* owner_;
};

}  // namespace engine
