/*
 * Animates one property of a transform between a start value read late and a fixed end. The
 * factories only build the tween; nothing is written until it is stepped or completed. begin then
 * captures from_, and each seek writes a value through the property switch.
 */
#include "engine/tween/TransformTween.h"

#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<TransformTween> TransformTween::Move(Transform& transform, Vector3 to, float duration) {
  return std::make_shared<TransformTween>(transform, Property::Position, to, duration);
}

std::shared_ptr<TransformTween> TransformTween::LocalMove(Transform& transform, Vector3 to, float duration) {
  return std::make_shared<TransformTween>(transform, Property::LocalPosition, to, duration);
}

std::shared_ptr<TransformTween> TransformTween::Scale(Transform& transform, Vector3 to, float duration) {
  return std::make_shared<TransformTween>(transform, Property::Scale, to, duration);
}

TransformTween::TransformTween(Transform& transform, Property property, Vector3 to, float duration)
    : Tween(duration), transform_(&transform), property_(property), to_(to) {
  setTarget(&transform);
  // transform_ is a raw pointer. The base checks this link before it calls begin or seek, so the
  // link must stay on the transform's own object.
  setLink(transform.gameObject());
}

void TransformTween::begin() { from_ = read(); }

void TransformTween::seek(double elapsed, bool atEnd) {
  // The last step writes to_ itself, so no rounding from the blend remains.
  write(atEnd ? to_ : Vector3::lerp(from_, to_, share(elapsed, atEnd)));
}

// A new Property needs a case both here and in write.
Vector3 TransformTween::read() const {
  switch (property_) {
    case Property::Position:
      return transform_->position();
    case Property::LocalPosition:
      return transform_->localPosition;
    case Property::Scale:
      return transform_->localScale;
  }
  return {};
}

void TransformTween::write(Vector3 value) {
  switch (property_) {
    case Property::Position:
      transform_->setPosition(value);
      break;
    case Property::LocalPosition:
      transform_->localPosition = value;
      break;
    case Property::Scale:
      transform_->localScale = value;
      break;
  }
}

}  // namespace engine
