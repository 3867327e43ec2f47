#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/core/Vector.h"

namespace engine {

// Moves or scales a Transform from the value it has when the tween starts to `to`. Its target
// is the Transform, and it is killed without completing when the object is destroyed.
class TransformTween final : public Tween {
 public:
  enum class Property { Position, LocalPosition, Scale };

  static std::shared_ptr<TransformTween> Move(Transform& transform, Vector3 to, float duration);
  static std::shared_ptr<TransformTween> LocalMove(Transform& transform, Vector3 to, float duration);
  static std::shared_ptr<TransformTween> Scale(Transform& transform, Vector3 to, float duration);

  TransformTween(Transform& transform, Property property, Vector3 to, float duration);

  Property property() const { return property_; }
  Vector3 from() const { return from_; }
  Vector3 to() const { return to_; }

 private:
  void begin() override;
  void seek(double elapsed, bool atEnd) override;
  Vector3 read() const;
  void write(Vector3 value);

  Transform* transform_;
  Property property_;
  Vector3 from_{};
  Vector3 to_;
};

}  // namespace engine
