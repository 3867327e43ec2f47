/*
 * Supplies the SQL of the analytics log: its schema and its prepared statements. Reading prepares
 * a select only where its table exists, so a store file without the log is still accepted; writing
 * needs all four statements. Both modes share the select texts, which continue after a given id.
 */
#include "platform/AnalyticsTables.h"

namespace platform {

namespace {

constexpr const char* kSelectEvents =
    "SELECT id, install_id, logged_at, name FROM analytics_events WHERE id > ?1 ORDER BY id";
constexpr const char* kSelectParameters =
    "SELECT event_id, name, value FROM analytics_parameters WHERE event_id > ?1 ORDER BY event_id, position";

}  // namespace

const char* AnalyticsTables::schema() const {
  // The key (event_id, position) allows one parameter per place in an event, and WITHOUT ROWID
  // stores the rows in the order kSelectParameters reads them.
  return "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY, install_id TEXT NOT NULL,"
         " logged_at TEXT NOT NULL, name TEXT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS analytics_parameters (event_id INTEGER NOT NULL REFERENCES analytics_events (id),"
         " position INTEGER NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,"
         " PRIMARY KEY (event_id, position)) WITHOUT ROWID;";
}

bool AnalyticsTables::prepareReading(engine::StoreConnection& connection) {
  if (connection.hasTable("analytics_events") && !connection.prepareEach({{&selectEvents, kSelectEvents}})) {
    return false;
  }
  return !connection.hasTable("analytics_parameters") ||
         connection.prepareEach({{&selectParameters, kSelectParameters}});
}

bool AnalyticsTables::prepareWriting(engine::StoreConnection& connection) {
  // An event is inserted before its parameters, because the id it returns becomes their event_id.
  return connection.prepareEach(
      {{&insertEvent, "INSERT INTO analytics_events (install_id, logged_at, name) VALUES (?1, ?2, ?3) RETURNING id"},
       {&insertParameter,
        "INSERT INTO analytics_parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)"},
       {&selectEvents, kSelectEvents},
       {&selectParameters, kSelectParameters}});
}

}  // namespace platform
