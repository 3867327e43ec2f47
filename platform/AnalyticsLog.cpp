/*
 * Reads recorded analytics events from a store file opened read-only. open sets up the connection
 * together with the prepared statements, and the log then owns both. eventsAfter runs one query
 * for the events and a second for their parameters, and joins them in memory by event id; if
 * either query fails, no rows are returned.
 */
#include "platform/AnalyticsLog.h"

#include <sqlite3.h>

#include "platform/AnalyticsTables.h"

namespace platform {

namespace {

std::string textOf(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // SQLite gives a null pointer for a NULL column, and a std::string must not be built from one.
  return text ? text : "";
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::unique_ptr<AnalyticsTables> tables, std::unique_ptr<engine::StoreConnection> connection)
    : connection_(std::move(connection)), tables_(std::move(tables)) {}

// Defined here because the header only declares AnalyticsTables, and deleting it needs the full
// type.
AnalyticsLog::~AnalyticsLog() = default;

std::unique_ptr<AnalyticsLog> AnalyticsLog::open(const std::filesystem::path& file,
                                                 std::optional<engine::StoreFailure>& failure) {
  auto tables = std::make_unique<AnalyticsTables>();
  engine::StoreConnection::Opened opened =
      engine::StoreConnection::openFile(file, *tables, engine::StoreConnection::Access::ReadOnly);
  if (!opened.connection) {
    failure = opened.refusal;
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<AnalyticsLog>(new AnalyticsLog(std::move(tables), std::move(opened.connection)));
}

std::optional<std::vector<AnalyticsLog::Row>> AnalyticsLog::eventsAfter(
    std::int64_t afterId, std::optional<engine::StoreFailure>& failure) const {
  std::vector<Row> rows;
  if (!tables_->selectEvents) return rows;
  sqlite3_stmt* events = tables_->selectEvents.fresh();
  sqlite3_bind_int64(events, 1, afterId);
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(events)) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int64(events, 0), textOf(events, 1), textOf(events, 2), textOf(events, 3), {}});
  }
  sqlite3_reset(events);
  // A query read to its end leaves SQLITE_DONE; any other code means it broke off.
  if (result != SQLITE_DONE) {
    failure = connection_->lastFailure();
    return std::nullopt;
  }
  if (!tables_->selectParameters || rows.empty()) return rows;
  // Both lists are ordered by event id: one walk pairs each parameter with its event.
  sqlite3_stmt* parameters = tables_->selectParameters.fresh();
  sqlite3_bind_int64(parameters, 1, afterId);
  auto row = rows.begin();
  while ((result = sqlite3_step(parameters)) == SQLITE_ROW) {
    const sqlite3_int64 eventId = sqlite3_column_int64(parameters, 0);
    while (row != rows.end() && row->id < eventId) ++row;
    // Parameters beyond the last event read have no row to go to, and neither do those after them.
    if (row == rows.end()) break;
    // The row stays put while the id repeats: for events 4 and 7 and parameters of 4, 4 and 7, the
    // first two go to event 4, then the walk moves on.
    if (row->id == eventId) row->parameters.push_back({textOf(parameters, 1), sqlite3_column_int64(parameters, 2)});
  }
  sqlite3_reset(parameters);
  // SQLITE_ROW is left over when the break above ended the walk early, which is no failure.
  if (result != SQLITE_DONE && result != SQLITE_ROW) {
    failure = connection_->lastFailure();
    return std::nullopt;
  }
  return rows;
}

}  // namespace platform
