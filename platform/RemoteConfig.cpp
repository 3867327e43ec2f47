#include "platform/RemoteConfig.h"

#include "platform/LocalRemoteConfig.h"

namespace platform {

RemoteConfig& RemoteConfig::current() {
  if (RemoteConfig* bound = Binding::bound()) return *bound;
  // Never destroyed: a dependency check may still use it while the program exits.
  static auto* fallback = new LocalRemoteConfig(nullptr);
  return *fallback;
}

}  // namespace platform
