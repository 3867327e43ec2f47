/*
 * Picks the analytics service to log to: the bound one, else a shared fallback.
 */
#include "platform/Analytics.h"

#include "platform/LocalAnalytics.h"

namespace platform {

Analytics& Analytics::current() {
  if (Analytics* bound = Binding::bound()) return *bound;
  static LocalAnalytics fallback(std::nullopt);
  return fallback;
}

}  // namespace platform
