/*
 * Holds the SQL of the preference tables and prepares it on a connection. prepareReading accepts a
 * file that lacks a table and leaves that statement null, while prepareWriting needs both tables,
 * so schema must have run before it.
 */
#include "engine/prefs/PrefsTables.h"

namespace engine {

namespace {

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kListKept = "SELECT key, keptAt, reason, value FROM quarantine ORDER BY id";

}  // namespace

const char* PrefsTables::schema() const {
  // `value` has no declared type, so SQLite stores text and integers as they were bound and a read
  // can tell them apart. A growing id gives the order in which values were kept.
  return "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
         "CREATE TABLE IF NOT EXISTS quarantine (id INTEGER PRIMARY KEY, key TEXT NOT NULL, keptAt TEXT NOT NULL,"
         " reason TEXT NOT NULL, value NOT NULL);";
}

bool PrefsTables::prepareReading(StoreConnection& connection) {
  if (connection.hasTable("prefs") && !connection.prepareEach({{&select, kSelect}})) return false;
  return !connection.hasTable("quarantine") || connection.prepareEach({{&listKept, kListKept}});
}

// Prepares the two reading statements again, replacing the handles that prepareReading made.
// keepAside adds no row when the same key and value are already kept.
bool PrefsTables::prepareWriting(StoreConnection& connection) {
  return connection.prepareEach(
      {{&select, kSelect},
       {&upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
       {&erase, "DELETE FROM prefs WHERE key = ?1"},
       {&eraseAll, "DELETE FROM prefs"},
       {&keepAside,
        "INSERT INTO quarantine (key, keptAt, reason, value) SELECT ?1, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?2, ?3 "
        "WHERE NOT EXISTS (SELECT 1 FROM quarantine WHERE key = ?1 AND value = ?3)"},
       {&pruneKept,
        "DELETE FROM quarantine WHERE key = ?1 AND id NOT IN "
        "(SELECT id FROM quarantine WHERE key = ?1 ORDER BY id DESC LIMIT ?2)"},
       {&listKept, kListKept}});
}

}  // namespace engine
