#pragma once

#include <functional>
#include <string_view>

#include "platform/ServiceBinding.h"

namespace platform {

// The check that the app's outside services (remote configuration, push messages) can run
// on this install. The answer comes on a worker thread of the service, never on the caller's.
class AppServices {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableOther };
  using Continuation = std::function<void(DependencyStatus)>;
  using Binding = ServiceBinding<AppServices>;

  virtual ~AppServices() = default;

  // Checks (and where it can, fixes) what the services need; calls `continuation` once, on a
  // worker thread, with the answer.
  virtual void checkAndFixDependencies(Continuation continuation) = 0;

  static std::string_view name(DependencyStatus status);
  // The bound service; with none bound, one that always answers Available.
  static AppServices& current();
};

}  // namespace platform
