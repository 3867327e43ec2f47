#include "app/analytics/AnalyticsCommand.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/DataFolderOptions.h"
#include "app/analytics/AnalyticsSummary.h"
#include "engine/prefs/StorePath.h"
#include "platform/AnalyticsLog.h"
#include "platform/DataFolder.h"

namespace ripen::app {

namespace {

using Row = platform::AnalyticsLog::Row;

constexpr const char* kUsage =
    "usage: ripen analytics [--data-dir DIR] [--json]\n"
    "  --data-dir DIR  the data folder to read (default $XDG_DATA_HOME/ripen, else ~/.local/share/ripen)\n"
    "  --json          one JSON document: the summary and every event\n"
    "Summarises the recorded analytics events: events per name and per UTC day, and the smallest\n"
    "and largest value and the count of each parameter of each event. The store is only read.\n";

// Parameters become an array of name and value objects rather than one object keyed by name, which
// keeps their order and any repeated name.
nlohmann::ordered_json eventJson(const Row& row) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
  for (const auto& [name, value] : row.parameters) parameters.push_back({{"name", name}, {"value", value}});
  return {{"id", row.id},
          {"installId", row.installId},
          {"loggedAt", row.loggedAt},
          {"name", row.name},
          {"parameters", std::move(parameters)}};
}

// `note` follows the store's name in the text.
void print(const std::filesystem::path& file, const std::vector<Row>& rows, bool json, std::ostream& out,
           const std::string& note = {}) {
  const AnalyticsSummary summary = AnalyticsSummary::of(rows);
  if (!json) {
    out << "store: " << file.string() << note << '\n';
    summary.print(out);
    return;
  }
  // The ordered JSON type keeps keys as inserted, so the output reads store, summary, events.
  nlohmann::ordered_json document;
  document["store"] = file.string();
  document["summary"] = summary.toJson();
  document["events"] = nlohmann::ordered_json::array();
  for (const Row& row : rows) document["events"].push_back(eventJson(row));
  // Names come from the file: bytes that are not UTF-8 are replaced rather than refused.
  out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace

int runAnalytics(const std::vector<std::string>& args) { return runAnalytics(args, std::cout, std::cerr); }

int runAnalytics(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DataFolderOptions options;
  std::string error;
  if (!DataFolderOptions::parse(args, true, options, error)) {
    err << "ripen analytics: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  const std::filesystem::path file = platform::DataFolder(platform::DataFolder::resolve(options.dataDir)).storeFile();
  const engine::StorePath where = engine::StorePath::examine(file);
  if (where.problem()) {
    err << "ripen analytics: " << where.problem()->message() << "\n";
    return 1;
  }
  if (!where.fileExists()) {
    print(file, {}, options.json, out, " (not there: nothing has been recorded yet)");
    return 0;
  }
  std::optional<engine::StoreFailure> failure;
  const auto log = platform::AnalyticsLog::open(file, failure);
  const auto rows = log ? log->eventsAfter(0, failure) : std::nullopt;
  if (!rows) {
    err << "ripen analytics: " << failure->message() << "\n";
    return 1;
  }
  print(file, *rows, options.json, out);
  return 0;
}

}  // namespace ripen::app
