#pragma once

#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreTables.h"

namespace platform {

// The coin storage's table in the store file: "coins" (item id, balance).
class CoinTables final : public engine::StoreTables {
 public:
  const char* kind() const override { return "a coin store"; }
  const char* schema() const override;
  bool prepareReading(engine::StoreConnection& connection) override;
  bool prepareWriting(engine::StoreConnection& connection) override;

  // Null when the file has no coins table (reading) or the access forbids writing.
  engine::StoreConnection::Statement select;   // ?1 item id: its balance
  engine::StoreConnection::Statement write;    // ?1 item id, ?2 balance
  engine::StoreConnection::Statement declare;  // ?1 item id: a balance of 0 unless it has one
};

}  // namespace platform
