/*
 * Prints the stored analytics events that a caller has not seen yet. since() opens the log, asks
 * for the rows after lastId and writes each through line(); the caller keeps lastId between calls,
 * so repeated dumps do not overlap.
 */
#include "app/headless/AnalyticsDump.h"

#include <optional>

#include "engine/prefs/StorePath.h"
#include "platform/DataFolder.h"

namespace ripen::app {

std::string AnalyticsDump::since(const std::filesystem::path& dataFolder, std::int64_t& lastId, std::ostream& out) {
  const std::filesystem::path file = platform::DataFolder(dataFolder).storeFile();
  // Without a store file there is nothing to print, which is not an error.
  if (!engine::StorePath::examine(file).fileExists()) return {};
  std::optional<engine::StoreFailure> failure;
  const auto log = platform::AnalyticsLog::open(file, failure);
  if (!log) return "cannot read the analytics events: " + failure->message();
  const auto rows = log->eventsAfter(lastId, failure);
  if (!rows) return "cannot read the analytics events: " + failure->message();
  for (const platform::AnalyticsLog::Row& row : *rows) {
    out << line(row) << '\n';
    // Moved on row by row; with no new rows lastId stays as it was.
    lastId = row.id;
  }
  return {};
}

std::string AnalyticsDump::line(const platform::AnalyticsLog::Row& row) {
  std::string text = row.name;
  for (const auto& [name, value] : row.parameters) text += " " + name + "=" + std::to_string(value);
  return text;
}

}  // namespace ripen::app
