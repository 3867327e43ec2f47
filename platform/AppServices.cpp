/*
 * Finds the dependency-check service to use and gives its answers printable names. current()
 * prefers the bound service; otherwise the first call creates a local one that later calls share.
 */
#include "platform/AppServices.h"

#include <memory>

#include "platform/LocalAppServices.h"

namespace platform {

std::string_view AppServices::name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration.
  return "UnavailableOther";
}

AppServices& AppServices::current() {
  if (AppServices* bound = Binding::bound()) return *bound;
  // Never destroyed: a check may still be answering while the program exits.
  static auto* fallback = new LocalAppServices("file:///dev/null");
  return *fallback;
}

}  // namespace platform
