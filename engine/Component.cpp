/*
 * Gives a component its object's transform and ties its enable callbacks to the object's active
 * state.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The flag is already stored, but no callback runs before Awake or while the object is inactive
  // in the hierarchy.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    OnEnable();
  } else {
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

}  // namespace engine
