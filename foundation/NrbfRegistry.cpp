/*
 * Holds one shared, immutable description per class name, guarded by a mutex.
 */
#include "foundation/NrbfRegistry.h"

#include <utility>

#include "foundation/NrbfError.h"

namespace Quillmoor::Ripened {

NrbfRegistry& NrbfRegistry::global() {
  static NrbfRegistry registry;
  return registry;
}

NrbfClassPtr NrbfRegistry::add(NrbfClass recordClass) {
  // Held across both lookup and insertion, so two threads adding the same name cannot both find it
  // free.
  std::lock_guard lock(mutex_);
  if (auto found = classes_.find(recordClass.name); found != classes_.end()) {
    if (*found->second == recordClass) return found->second;
    throw NrbfError("class " + recordClass.name + " is already registered with other members");
  }
  // Copied first, since the move on the next line takes the name away from recordClass.
  std::string name = recordClass.name;
  auto registered = std::make_shared<const NrbfClass>(std::move(recordClass));
  classes_.emplace(std::move(name), registered);
  return registered;
}

NrbfClassPtr NrbfRegistry::find(std::string_view className) const {
  std::lock_guard lock(mutex_);
  auto found = classes_.find(className);
  return found == classes_.end() ? nullptr : found->second;
}

}  // namespace Quillmoor::Ripened
