#pragma once

#include <string_view>

#include "platform/AnalyticsEvent.h"
#include "platform/ServiceBinding.h"

namespace platform {

// The analytics service: named events with ordered integer parameters. Logging only hands the
// event over; nothing is read back and the caller relies on nothing but acceptance.
class Analytics {
 public:
  using Parameters = AnalyticsEvent::Parameters;
  using Binding = ServiceBinding<Analytics>;

  virtual ~Analytics() = default;

  virtual void logEvent(std::string_view name) = 0;
  virtual void logEvent(std::string_view name, const Parameters& parameters) = 0;

  // The bound service; with none bound, one that records nothing.
  static Analytics& current();
};

}  // namespace platform
