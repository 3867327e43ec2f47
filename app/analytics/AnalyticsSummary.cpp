/*
 * Folds event rows into running totals and writes those totals as text or JSON. Each row is added
 * once, updating the event count, the counts by name and by day, and a range for each parameter.
 * Both outputs only read the totals, so they can be called in either order.
 */
#include "app/analytics/AnalyticsSummary.h"

#include <algorithm>

namespace ripen::app {

namespace {

constexpr std::size_t kDayLength = 10;  // "YYYY-MM-DD" of the row's UTC time

}  // namespace

AnalyticsSummary AnalyticsSummary::of(const std::vector<platform::AnalyticsLog::Row>& rows) {
  AnalyticsSummary summary;
  for (const platform::AnalyticsLog::Row& row : rows) summary.add(row);
  return summary;
}

void AnalyticsSummary::add(const platform::AnalyticsLog::Row& row) {
  ++events;
  ++perName[row.name];
  // A time shorter than ten characters is used whole as the key, as substr stops at the end of the
  // string.
  ++perDay[row.loggedAt.substr(0, kDayLength)];
  for (const auto& [name, value] : row.parameters) {
    // The key pairs event and parameter, so the same parameter name in two events keeps separate
    // ranges.
    Range& range = parameters[{row.name, name}];
    // The first value sets both ends, so the range's starting values never count. Values 5, 2 and
    // 9 end as min 2, max 9, count 3.
    range.min = range.count == 0 ? value : std::min(range.min, value);
    range.max = range.count == 0 ? value : std::max(range.max, value);
    ++range.count;
  }
}

void AnalyticsSummary::print(std::ostream& out) const {
  out << "events: " << events << '\n';
  out << "per name:\n";
  for (const auto& [name, count] : perName) out << "  " << name << ' ' << count << '\n';
  out << "per UTC day:\n";
  for (const auto& [day, count] : perDay) out << "  " << day << ' ' << count << '\n';
  out << "parameters (min max count):\n";
  for (const auto& [key, range] : parameters) {
    out << "  " << key.first << ' ' << key.second << ' ' << range.min << ' ' << range.max << ' ' << range.count << '\n';
  }
}

nlohmann::ordered_json AnalyticsSummary::toJson() const {
  nlohmann::ordered_json json;
  json["events"] = events;
  // Starting from an empty object makes a summary without events print {} here instead of null.
  json["perName"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : perName) json["perName"][name] = count;
  json["perDay"] = nlohmann::ordered_json::object();
  for (const auto& [day, count] : perDay) json["perDay"][day] = count;
  json["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [key, range] : parameters) {
    json["parameters"][key.first][key.second] = {{"min", range.min}, {"max", range.max}, {"count", range.count}};
  }
  return json;
}

}  // namespace ripen::app
