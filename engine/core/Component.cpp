/*
 * Switches components on and off and runs their hooks behind a guard, so that an exception from a
 * hook is logged and goes no further. Both runHook forms hand failures to the same logging helper.
 */
#include "engine/core/Component.h"

#include <exception>
#include <string>

#include "engine/log/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerTable.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before Awake, or on an inactive object, only the flag changes and no hook runs.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    runHook("OnEnable", &Component::OnEnable);
  } else {
    runHook("OnDisable", &Component::OnDisable);
  }
  owner_->world().track(*this);
}

namespace {

// Must be called from inside a catch block: the bare throw rethrows the exception being handled,
// and with none it would end the program. Exceptions not derived from std::exception are logged as
// "unknown error".
void logFailure(const char* hook, const Component& component) {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Debug::LogError(std::string(hook) + " of " + detail::demangledName(typeid(component)) + " on '" +
                  component.gameObject().name() + "' failed: " + what);
}

}  // namespace

void Component::runHook(const char* name, void (Component::*hook)()) {
  try {
    (this->*hook)();
  } catch (...) {
    logFailure(name, *this);
  }
}

void Component::runHook(const char* name, void (Component::*hook)(bool), bool argument) {
  try {
    (this->*hook)(argument);
  } catch (...) {
    logFailure(name, *this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

}  // namespace engine
