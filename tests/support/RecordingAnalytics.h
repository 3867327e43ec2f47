#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Analytics.h"

// An analytics service that keeps every event it is given, bound while it lives.
class RecordingAnalytics final : public platform::Analytics {
 public:
  struct Logged {
    std::string name;
    Parameters parameters;
    bool operator==(const Logged&) const = default;
    friend void PrintTo(const Logged& event, std::ostream* out) {
      *out << event.name;
      for (const auto& [name, value] : event.parameters) *out << ' ' << name << '=' << value;
    }
  };

  void logEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
  void logEvent(std::string_view name, const Parameters& parameters) override {
    events.push_back({std::string(name), parameters});
  }

  // The names logged so far, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const Logged& event : events) all.push_back(event.name);
    return all;
  }

  std::vector<Logged> events;

 private:
  Binding::Scope bound_{*this};
};
