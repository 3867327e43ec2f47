#pragma once

#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreTables.h"

namespace engine {

// The preference store's tables: "prefs" (key, value) and "quarantine", the values kept aside
// before they were replaced.
class PrefsTables final : public StoreTables {
 public:
  const char* kind() const override { return "a preference store"; }
  const char* schema() const override;
  bool prepareReading(StoreConnection& connection) override;
  bool prepareWriting(StoreConnection& connection) override;

  // Null when the file has no such table (reading) or the access forbids writing.
  StoreConnection::Statement select;
  StoreConnection::Statement upsert;
  StoreConnection::Statement erase;
  StoreConnection::Statement eraseAll;
  StoreConnection::Statement keepAside;
  StoreConnection::Statement pruneKept;
  StoreConnection::Statement listKept;
};

}  // namespace engine
