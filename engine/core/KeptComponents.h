#pragma once

#include <cstddef>

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

namespace engine {

// The components of one kind that a world keeps for the frame's look-ups, so that finding
// them never walks the object tree: the cameras for the current one, the canvases for the
// draw order, the raycast targets for the hit test. The kind's class decides what it keeps,
// usually its live components (Component::OnLiveChanged), and calls keep as that changes.
// The list is in the order the components joined it, not in tree order.
template <class T>
class KeptComponents {
 public:
  static KeptComponents& of(const World& world) { return world.runState<KeptComponents>(); }

  void keep(T& component, bool kept) {
    if (kept) {
      list_.add(component);
    } else {
      list_.remove(component);
    }
  }
  std::size_t size() const { return list_.size(); }

  template <class Fn>
  void forEach(Fn&& fn) {
    list_.forEach([&](Component& component) { fn(static_cast<T&>(component)); });
  }

 private:
  ComponentList list_;
};

}  // namespace engine
