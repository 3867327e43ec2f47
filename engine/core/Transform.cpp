/*
 * Computes world-space position, rotation and scale by recursing through the parents that
 * GameObject holds. Nothing is cached, so a changed local field shows in the next query, and each
 * query costs one step per ancestor. Points go outward by scale, rotation, then translation; the
 * inverse undoes these in reverse order, outermost ancestor first.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

Vector3 rotateZ(Vector3 v, float degrees) {
  // Zero skips the trigonometry and returns the input bit for bit. Otherwise, 90 degrees turns (1,
  // 0) into about (0, 1).
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector3 scaled(Vector3 v, Vector3 k) { return {v.x * k.x, v.y * k.y, v.z * k.z}; }

// An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of InverseTransformPoint.
float safeInverse(float k) { return k == 0 ? 0 : 1 / k; }

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform& Transform::GetChild(int index) const { return owner_->child(index).transform(); }

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = owner_->findChildPath(path);
  return found ? &found->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 inParent = rotateZ(scaled(local, localScale), localRotationZ) + localPosition;
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vector3 v = rotateZ(inParent - localPosition, -localRotationZ);
  return {v.x * safeInverse(localScale.x), v.y * safeInverse(localScale.y),
          v.z * safeInverse(localScale.z)};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 world) {
  const Transform* p = parent();
  // The parent's inverse is used, not this transform's own, because localPosition is expressed in
  // the parent's space.
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
  const Transform* p = parent();
  return p ? p->rotationZ() + localRotationZ : localRotationZ;
}

// Multiplies scales axis by axis without regard to rotation: 2 under 3 gives 6.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? scaled(p->lossyScale(), localScale) : localScale;
}

}  // namespace engine
