/*
 * Supplies the SQL of the coin balances, one row per item. A reader accepts a file without the
 * table and then has no select; a writer needs all three statements.
 */
#include "platform/CoinTables.h"

namespace platform {

namespace {

constexpr const char* kSelect = "SELECT balance FROM coins WHERE item_id = ?1";

}  // namespace

const char* CoinTables::schema() const {
  return "CREATE TABLE IF NOT EXISTS coins (item_id TEXT PRIMARY KEY NOT NULL, "
         "balance INTEGER NOT NULL CHECK (balance >= 0)) WITHOUT ROWID;";
}

bool CoinTables::prepareReading(engine::StoreConnection& connection) {
  return !connection.hasTable("coins") || connection.prepareEach({{&select, kSelect}});
}

bool CoinTables::prepareWriting(engine::StoreConnection& connection) {
  // write replaces the balance instead of adding to it, so the caller passes the sum: 5 held and 3
  // given is written as 8.
  return connection.prepareEach(
      {{&select, kSelect},
       {&write, "INSERT INTO coins (item_id, balance) VALUES (?1, ?2) "
                "ON CONFLICT (item_id) DO UPDATE SET balance = excluded.balance"},
       {&declare, "INSERT INTO coins (item_id, balance) VALUES (?1, 0) ON CONFLICT (item_id) DO NOTHING"}});
}

}  // namespace platform
