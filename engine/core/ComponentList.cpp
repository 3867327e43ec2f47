/*
 * Keeps component pointers in joining order, with each component's slot field matching its index,
 * so that neither adding nor removing needs a search.
 */
#include "engine/core/ComponentList.h"

namespace engine {

void ComponentList::add(Component& component) {
  if (component.*slot_ != Component::kNoSlot) return;
  component.*slot_ = entries_.size();
  entries_.push_back(&component);
}

void ComponentList::remove(Component& component) {
  std::size_t& slot = component.*slot_;
  if (slot == Component::kNoSlot) return;
  // Erasing would shift later entries, leaving their slots wrong and upsetting a running pass.
  entries_[slot] = nullptr;
  slot = Component::kNoSlot;
  ++holes_;
}

void ComponentList::closeHoles() {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  // For example, [A, null, C] becomes [A, C] and C's slot changes from 2 to 1.
  for (Component* component : entries_) {
    if (!component) continue;
    component->*slot_ = kept;
    entries_[kept++] = component;
  }
  entries_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
