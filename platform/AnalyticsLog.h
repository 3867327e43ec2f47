#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/StoreConnection.h"
#include "platform/AnalyticsEvent.h"

namespace platform {

class AnalyticsTables;

// The recorded analytics events of a store file, for reading only: neither the file nor its
// folder is changed.
class AnalyticsLog {
 public:
  struct Row {
    std::int64_t id = 0;
    std::string installId;
    std::string loggedAt;  // UTC, as LocalAnalytics::utcText writes it
    std::string name;
    AnalyticsEvent::Parameters parameters;  // in order
  };

  // Null, with `failure` set, when `file` cannot be read as a store.
  static std::unique_ptr<AnalyticsLog> open(const std::filesystem::path& file,
                                            std::optional<engine::StoreFailure>& failure);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // The events recorded after the one with id `afterId`, oldest first; nullopt, with `failure`
  // set, when they cannot be read. A file without the analytics tables has none.
  std::optional<std::vector<Row>> eventsAfter(std::int64_t afterId, std::optional<engine::StoreFailure>& failure) const;

 private:
  AnalyticsLog(std::unique_ptr<AnalyticsTables> tables, std::unique_ptr<engine::StoreConnection> connection);

  std::unique_ptr<engine::StoreConnection> connection_;
  std::unique_ptr<AnalyticsTables> tables_;  // its statements go before the connection closes
};

}  // namespace platform
