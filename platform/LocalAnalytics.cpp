#include "platform/LocalAnalytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/log/Debug.h"
#include "platform/AnalyticsTables.h"
#include "platform/DataFolder.h"
#include "platform/InstallToken.h"

namespace platform {

namespace {

using Access = engine::StoreConnection::Access;

// SQLITE_TRANSIENT makes SQLite copy the text, which is needed because callers pass temporaries
// such as the result of utcText.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

LocalAnalytics::LocalAnalytics(const std::optional<std::filesystem::path>& dataFolder,
                               std::chrono::milliseconds writeInterval)
    : writeInterval_(writeInterval) {
  // Without a data folder no file is opened and no thread starts.
  if (!dataFolder) return;
  const DataFolder folder(*dataFolder);
  file_ = folder.storeFile();
  tables_ = std::make_unique<AnalyticsTables>();
  engine::StoreConnection::Opened opened = engine::StoreConnection::openFile(file_, *tables_, Access::ReadWrite);
  if (opened.refusal) {
    stopRecording(*opened.refusal);
    return;
  }
  connection_ = std::move(opened.connection);
  installId_ = InstallToken::ofInstall(folder.path() / kInstallIdFileName, "Analytics", "install id");
  recording_ = true;
  // Started last, because run uses the connection, the tables and the install id at once and
  // without further checks.
  thread_ = std::thread([this] { run(); });
}

LocalAnalytics::~LocalAnalytics() {
  // There is no thread when the constructor returned early.
  if (!thread_.joinable()) return;
  {
    // Set under the mutex so that the thread cannot check its condition, miss the change and then
    // go to sleep past the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// The time is taken here and not at the write, which may come a whole interval later.
void LocalAnalytics::logEvent(std::string_view name) { enqueue({std::string(name), {}, std::chrono::system_clock::now()}); }

void LocalAnalytics::logEvent(std::string_view name, const Parameters& parameters) {
  enqueue({std::string(name), parameters, std::chrono::system_clock::now()});
}

void LocalAnalytics::enqueue(AnalyticsEvent event) {
  bool full = false;
  bool wakeWriter = false;
  {
    std::lock_guard lock(mutex_);
    ++logged_;
    if (!recording_ || waiting_.size() >= kMaxWaiting) {
      ++dropped_;
      full = recording_ && !warnedFull_;
      warnedFull_ = warnedFull_ || full;
    } else {
      waiting_.push_back(std::move(event));
      // The first event wakes the writer, which then gives the batch writeInterval_ to fill.
      wakeWriter = waiting_.size() == 1 || waiting_.size() == kBatchSize;
    }
  }
  if (wakeWriter) wake_.notify_one();
  if (full) {
    engine::Debug::LogWarning("Analytics: " + std::to_string(kMaxWaiting) +
                              " events are waiting to be written; newer ones are dropped until they are");
  }
}

// The target is fixed on entry, so the wait does not chase newer events: with 10 logged, 6 written
// and 1 dropped, it ends when the last two add up to 10. Dropped events count, so a flush does not
// hang once the recording has ended.
void LocalAnalytics::flush() {
  std::unique_lock lock(mutex_);
  const std::size_t target = logged_;
  // A count and not a flag, because several threads may flush at once.
  ++flushes_;
  wake_.notify_one();
  settled_.wait(lock, [&] { return written_ + dropped_ >= target; });
  --flushes_;
}

std::size_t LocalAnalytics::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::size_t LocalAnalytics::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::size_t LocalAnalytics::transactions() const {
  std::lock_guard lock(mutex_);
  return transactions_;
}

void LocalAnalytics::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is an event to write; then the batch fills for writeInterval_ at most.
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    wake_.wait_for(lock, writeInterval_, [this] { return stopping_ || waiting_.size() >= kBatchSize || flushes_ > 0; });
    if (waiting_.empty()) {
      if (stopping_) return;
      continue;
    }
    std::vector<AnalyticsEvent> taken;
    taken.swap(waiting_);
    lock.unlock();
    const std::size_t kept = writeAll(taken);
    lock.lock();
    written_ += kept;
    dropped_ += taken.size() - kept;
    settled_.notify_all();
  }
}

// A batch that fails is tried once more (the other side of the file may have held it longer
// than the busy timeout); failing again, it ends the recording.
std::size_t LocalAnalytics::writeAll(std::span<const AnalyticsEvent> events) {
  std::size_t kept = 0;
  while (kept < events.size()) {
    {
      std::lock_guard lock(mutex_);
      // Events queued before the recording ended can still arrive here afterwards; none of them is
      // written.
      if (!recording_) return kept;
    }
    // The last batch may be shorter: with a batch size of 100, 250 events would go as 100, 100 and
    // 50.
    const std::span<const AnalyticsEvent> batch = events.subspan(kept, std::min(kBatchSize, events.size() - kept));
    std::optional<engine::StoreFailure> failure = writeBatch(batch);
    // The first attempt was rolled back as a whole, so writing the same events again does not
    // double them.
    if (failure) failure = writeBatch(batch);
    if (failure) {
      stopRecording(*failure);
      return kept;
    }
    kept += batch.size();
    std::lock_guard lock(mutex_);
    ++transactions_;
  }
  return kept;
}

std::optional<engine::StoreFailure> LocalAnalytics::writeBatch(std::span<const AnalyticsEvent> batch) {
  const auto failed = [this] {
    // Read before the rollback, which is a statement of its own and may replace the connection's
    // last error.
    engine::StoreFailure failure = connection_->lastFailure();
    connection_->rollback();
    return failure;
  };
  // IMMEDIATE takes the write lock at the start, so a busy file shows up before any row is
  // inserted.
  if (!connection_->execute("BEGIN IMMEDIATE")) return failed();
  for (const AnalyticsEvent& event : batch) {
    if (!insert(event)) return failed();
  }
  if (!connection_->execute("COMMIT")) return failed();
  return std::nullopt;
}

bool LocalAnalytics::insert(const AnalyticsEvent& event) {
  sqlite3_stmt* row = tables_->insertEvent.fresh();
  bindText(row, 1, installId_);
  bindText(row, 2, utcText(event.loggedAt));
  bindText(row, 3, event.name);
  // The insert hands back the new row's id as a result row. The second step below must then finish
  // the statement.
  if (sqlite3_step(row) != SQLITE_ROW) return false;
  const sqlite3_int64 id = sqlite3_column_int64(row, 0);
  if (sqlite3_step(row) != SQLITE_DONE) return false;
  int position = 0;
  for (const AnalyticsEvent::Parameter& parameter : event.parameters) {
    sqlite3_stmt* value = tables_->insertParameter.fresh();
    sqlite3_bind_int64(value, 1, id);
    // Numbered from 0 for each event, so the order of the parameters is kept.
    sqlite3_bind_int(value, 2, position++);
    bindText(value, 3, parameter.name);
    sqlite3_bind_int64(value, 4, parameter.value);
    if (sqlite3_step(value) != SQLITE_DONE) return false;
  }
  return true;
}

void LocalAnalytics::stopRecording(const engine::StoreFailure& why) {
  {
    std::lock_guard lock(mutex_);
    recording_ = false;
  }
  engine::Debug::LogWarning("Analytics: no event is recorded for the rest of this run: " + why.message());
}

std::string LocalAnalytics::utcText(std::chrono::system_clock::time_point at) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  // Division rounds towards zero, so times before 1970 need one second less. For -1 ms the
  // quotient is 0 and the remainder -1, which gives second -1 and fraction 999:
  // "1969-12-31T23:59:59.999Z".
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0));
  const long fraction = static_cast<long>((milliseconds % 1000 + 1000) % 1000);
  std::tm utc{};
  // gmtime_r fills the local struct, whereas gmtime would share one buffer between threads.
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03ldZ", fraction);
  return text;
}

}  // namespace platform
