#include "platform/PushMessaging.h"

#include "platform/LocalPushMessaging.h"

namespace platform {

PushMessaging& PushMessaging::current() {
  if (PushMessaging* bound = Binding::bound()) return *bound;
  // Never destroyed: a dependency check may still use it while the program exits.
  static auto* fallback = new LocalPushMessaging(std::nullopt);
  return *fallback;
}

}  // namespace platform
