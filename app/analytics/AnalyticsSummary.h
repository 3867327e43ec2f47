#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsLog.h"

namespace ripen::app {

// What an analytics log holds, counted: events per name and per UTC day, and the range of
// each parameter of each event name.
class AnalyticsSummary {
 public:
  struct Range {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::size_t count = 0;
  };

  static AnalyticsSummary of(const std::vector<platform::AnalyticsLog::Row>& rows);

  // Indented text, sections "events", "per name", "per UTC day" and "parameters".
  void print(std::ostream& out) const;
  nlohmann::ordered_json toJson() const;

  std::size_t events = 0;
  std::map<std::string, std::size_t> perName;
  std::map<std::string, std::size_t> perDay;  // "YYYY-MM-DD"
  std::map<std::pair<std::string, std::string>, Range> parameters;  // (event name, parameter name)

 private:
  void add(const platform::AnalyticsLog::Row& row);
};

}  // namespace ripen::app
