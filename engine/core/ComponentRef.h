#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

// A reference to a component that turns null once the component's object is gone, for
// components that point at others (the toggle's graphic, the chosen main camera, the
// control a finger pressed) and for the owners of timed calls and routines.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component)  // NOLINT(google-explicit-constructor)
      : owner_(component ? component->gameObject().weak_from_this() : std::weak_ptr<GameObject>{}),
        component_(component) {}

  T* get() const { return owner_.expired() ? nullptr : component_; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<GameObject> owner_;
  T* component_ = nullptr;
};

}  // namespace engine
