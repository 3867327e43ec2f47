#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Components in the order they joined, so that a frame step reaches exactly the components
// it has work for instead of walking the object tree. Each component keeps its own position
// in the list (the member named at construction), so adding and removing cost O(1). Removal
// leaves a hole that a pass skips; holes are closed once no pass is running.
class ComponentList {
 public:
  using Slot = std::size_t Component::*;

  explicit ComponentList(Slot slot) : slot_(slot) {}
  // A list of the components of one kind (KeptComponents): a component is in at most one.
  ComponentList() : slot_(&Component::keptSlot_) {}
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // Both do nothing when the component is already in, or already out.
  void add(Component& component);
  void remove(Component& component);
  std::size_t size() const { return entries_.size() - holes_; }

  // Calls fn for each component that was in the list when the pass began and is still in it
  // at its turn; components added during the pass wait for the next one.
  template <class Fn>
  void forEach(Fn&& fn) {
    Pass pass(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Component* component = entries_[i]) fn(*component);
    }
  }

 private:
  class Pass {
   public:
    explicit Pass(ComponentList& list) : list_(list) { ++list_.passes_; }
    ~Pass() {
      if (--list_.passes_ == 0) list_.closeHoles();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    ComponentList& list_;
  };

  void closeHoles();

  Slot slot_;
  std::vector<Component*> entries_;
  std::size_t holes_ = 0;
  int passes_ = 0;
};

}  // namespace engine
