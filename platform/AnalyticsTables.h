#pragma once

#include "engine/prefs/StoreConnection.h"
#include "engine/prefs/StoreTables.h"

namespace platform {

// The analytics log's tables in the store file: "analytics_events" (id, install id, UTC time,
// name) and "analytics_parameters" (event id, position, name, value), one row per parameter.
class AnalyticsTables final : public engine::StoreTables {
 public:
  const char* kind() const override { return "an analytics log"; }
  const char* schema() const override;
  bool prepareReading(engine::StoreConnection& connection) override;
  bool prepareWriting(engine::StoreConnection& connection) override;
  // A batch of events goes into both tables and the parameters' key: with fewer pages the
  // writer reads the same pages again for every event.
  int cachePages() const override { return 16; }

  // Null when the file has no such table (reading) or the access forbids writing.
  engine::StoreConnection::Statement insertEvent;      // ?1 install id, ?2 time, ?3 name: returns the id
  engine::StoreConnection::Statement insertParameter;  // ?1 event id, ?2 position, ?3 name, ?4 value
  engine::StoreConnection::Statement selectEvents;     // ?1 id: the later events, oldest first
  engine::StoreConnection::Statement selectParameters;  // ?1 id: the later events' parameters, in order
};

}  // namespace platform
