#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/AnalyticsLog.h"

namespace ripen::app {

// The headless runner's "dump analytics": the events of the data folder's analytics log, one
// a line, the name and then each parameter as NAME=VALUE in order. Times and the install id are
// left out, so that a run's dump does not depend on when or where it ran.
class AnalyticsDump {
 public:
  // Prints the events recorded after `lastId` and moves `lastId` to the last one printed; an
  // empty string, else why they cannot be read.
  static std::string since(const std::filesystem::path& dataFolder, std::int64_t& lastId, std::ostream& out);
  static std::string line(const platform::AnalyticsLog::Row& row);
};

}  // namespace ripen::app
