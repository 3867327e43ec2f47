/*
 * Turns curve paths into small integer indices and reads or writes the bound properties through
 * them. bind finds the object, reuses or adds a target for it, and then reuses or adds a binding
 * for the pair of target and property. read and write go from binding to target and test that the
 * object still exists before they touch it. Indices stay valid until clear, since both lists only
 * grow in between.
 */
#include "engine/animation/AnimationBindings.h"

#include "engine/render/Colored.h"
#include "engine/log/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

using Property = AnimationClip::Property;

// Takes the first Colored component in component order; further ones on the same object are not
// animated. Null is a normal result, which bind turns down only for colour curves.
Colored* coloredOf(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* colored = dynamic_cast<Colored*>(component.get())) return colored;
  }
  return nullptr;
}

float channel(Color color, Property property) {
  switch (property) {
    case Property::ColorR: return color.r;
    case Property::ColorG: return color.g;
    case Property::ColorB: return color.b;
    default: return color.a;
  }
}

// Colours are set as a whole, so a single channel is changed in a copy of the current colour.
// Curves for r, g, b and a can thus be written one after the other without undoing each other.
Color withChannel(Color color, Property property, float value) {
  switch (property) {
    case Property::ColorR: color.r = value; break;
    case Property::ColorG: color.g = value; break;
    case Property::ColorB: color.b = value; break;
    default: color.a = value; break;
  }
  return color;
}

}  // namespace

int AnimationBindings::bind(GameObject& root, const AnimationClip::Curve& curve, const std::string& owner) {
  GameObject* object = root.findChildPath(curve.path);
  if (!object) {
    Debug::LogWarning(owner + " on '" + root.name() + "': no object at path '" + curve.path + "' for " +
                      std::string(AnimationClip::propertyName(curve.property)));
    return -1;
  }
  const int target = targetFor(*object);
  // This check lets read and write use the colour component without a null test: no colour binding
  // is made for a target that lacks one.
  if (AnimationClip::isColor(curve.property) && !targets_[target].colored) {
    Debug::LogWarning(owner + " on '" + root.name() + "': '" + object->name() + "' has no colour to animate");
    return -1;
  }
  for (int i = 0; i < size(); ++i) {
    // Two clips that both move the x position of the same child get the same index, even if their
    // paths to it are spelled differently, because the comparison is by object.
    if (bindings_[i].target == target && bindings_[i].property == curve.property) return i;
  }
  bindings_.push_back({target, curve.property});
  return size() - 1;
}

int AnimationBindings::targetFor(GameObject& object) {
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i].raw == &object) return static_cast<int>(i);
  }
  targets_.push_back({object.weak_from_this(), &object, coloredOf(object)});
  return static_cast<int>(targets_.size()) - 1;
}

// The index must come from a successful bind; -1 is not checked. A destroyed object reads as 0.
float AnimationBindings::read(int binding) const {
  const Binding& b = bindings_[binding];
  if (!alive(b)) return 0;
  const Target& t = targets_[b.target];
  const Transform& transform = t.raw->transform();
  switch (b.property) {
    case Property::PositionX: return transform.localPosition.x;
    case Property::PositionY: return transform.localPosition.y;
    case Property::PositionZ: return transform.localPosition.z;
    case Property::RotationZ: return transform.localRotationZ;
    case Property::ScaleX: return transform.localScale.x;
    case Property::ScaleY: return transform.localScale.y;
    case Property::ScaleZ: return transform.localScale.z;
    case Property::Active: return t.raw->activeSelf() ? 1.0f : 0.0f;
    default: return channel(t.colored->color(), b.property);
  }
}

// const covers the binding tables only; the scene object behind the binding does change.
void AnimationBindings::write(int binding, float value) const {
  const Binding& b = bindings_[binding];
  if (!alive(b)) return;
  const Target& t = targets_[b.target];
  Transform& transform = t.raw->transform();
  switch (b.property) {
    case Property::PositionX: transform.localPosition.x = value; break;
    case Property::PositionY: transform.localPosition.y = value; break;
    case Property::PositionZ: transform.localPosition.z = value; break;
    case Property::RotationZ: transform.localRotationZ = value; break;
    case Property::ScaleX: transform.localScale.x = value; break;
    case Property::ScaleY: transform.localScale.y = value; break;
    case Property::ScaleZ: transform.localScale.z = value; break;
    // On and off are stored as 1 and 0, so 0.5 is the dividing line.
    case Property::Active: t.raw->SetActive(value >= 0.5f); break;
    default: t.colored->setColor(withChannel(t.colored->color(), b.property, value)); break;
  }
}

// Both lists go together because bindings hold positions in the target list. Indices handed out
// earlier are void afterwards, and callers have to bind again.
void AnimationBindings::clear() {
  targets_.clear();
  bindings_.clear();
}

}  // namespace engine
