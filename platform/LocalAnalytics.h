#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/StoreConnection.h"
#include "platform/Analytics.h"

namespace platform {

class AnalyticsTables;

// The desktop's analytics: events are recorded in the analytics tables of the data folder's
// store file (AnalyticsTables), each row with the install's own random id (kept in the data
// folder's "analytics-id"), the UTC time of the event, its name and its parameters in order.
//
// Logging only appends the event to a queue in memory; the service's writer thread sleeps
// until an event comes, takes what has queued up `writeInterval` after it (at once when
// kBatchSize events are waiting) and inserts it, kBatchSize events to a transaction, on its own
// connection to the file. Going away, the service writes everything still queued before it
// returns.
//
// A file that cannot be written (read-only, damaged, full, not a store) is left as it is: one
// warning says why, and the events of the rest of the run are dropped. Without a data folder
// nothing is recorded.
class LocalAnalytics final : public Analytics {
 public:
  static constexpr const char* kInstallIdFileName = "analytics-id";
  static constexpr std::size_t kBatchSize = 512;
  // Events waiting beyond this many are dropped (one warning) until the writer catches up.
  static constexpr std::size_t kMaxWaiting = std::size_t{1} << 20;
  static constexpr std::chrono::milliseconds kDefaultWriteInterval{250};

  explicit LocalAnalytics(const std::optional<std::filesystem::path>& dataFolder,
                          std::chrono::milliseconds writeInterval = kDefaultWriteInterval);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void logEvent(std::string_view name) override;
  void logEvent(std::string_view name, const Parameters& parameters) override;

  // Waits until every event logged before the call has been written or dropped.
  void flush();
  // Events written to the file, and events dropped, so far.
  std::size_t written() const;
  std::size_t dropped() const;
  // Transactions committed so far.
  std::size_t transactions() const;
  const std::string& installId() const { return installId_; }

  // The time as the rows keep it: "2026-12-24T13:52:51.123Z".
  static std::string utcText(std::chrono::system_clock::time_point at);

 private:
  void enqueue(AnalyticsEvent event);
  void run();
  // Writes the events in batches; returns how many were written before recording stopped.
  std::size_t writeAll(std::span<const AnalyticsEvent> events);
  std::optional<engine::StoreFailure> writeBatch(std::span<const AnalyticsEvent> batch);
  bool insert(const AnalyticsEvent& event);
  void stopRecording(const engine::StoreFailure& why);

  std::filesystem::path file_;
  std::string installId_;
  std::unique_ptr<engine::StoreConnection> connection_;  // the writer thread's alone
  std::unique_ptr<AnalyticsTables> tables_;              // its statements go before the connection closes
  std::chrono::milliseconds writeInterval_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable settled_;
  std::vector<AnalyticsEvent> waiting_;
  bool recording_ = false;
  bool warnedFull_ = false;
  bool stopping_ = false;
  std::size_t flushes_ = 0;  // flush() calls waiting
  std::size_t logged_ = 0;
  std::size_t written_ = 0;
  std::size_t dropped_ = 0;
  std::size_t transactions_ = 0;
  std::thread thread_;
};

}  // namespace platform
