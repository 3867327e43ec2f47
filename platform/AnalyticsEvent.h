#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One analytics event: its name and its integer parameters, in the order they were given.
struct AnalyticsEvent {
  struct Parameter {
    std::string name;
    std::int64_t value = 0;
    bool operator==(const Parameter&) const = default;
  };
  using Parameters = std::vector<Parameter>;

  std::string name;
  Parameters parameters;
  std::chrono::system_clock::time_point loggedAt;  // UTC
};

}  // namespace platform
