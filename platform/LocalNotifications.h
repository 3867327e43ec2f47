#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/NotificationPresenter.h"
#include "platform/Notifications.h"
#include "platform/ReminderScheduler.h"
#include "platform/WorkerThread.h"

namespace platform {

// The notification service of a desktop. Pending reminders are kept in the file
// "reminders.json" of the data folder, so that the next start (and `ripen notifications`)
// finds them; every change rereads and replaces the file under a lock that other processes of
// the game share. A file that cannot be read as reminders (damaged, not a regular file, larger
// than kMaxFileBytes) is logged, kept aside (DataFile::keepAside) and started afresh.
//
// Where the desktop has a scheduler, every scheduled reminder is also handed to it, so that it
// is shown when due although the game is not running; otherwise it is shown by showDue at the
// next start. The scheduler's tools run on a thread of the service, in the order of the changes,
// so that no frame waits for them; going away, the service first waits for those still to run. While watch() runs, a thread of the service shows reminders at their time.
class LocalNotifications final : public Notifications {
 public:
  static constexpr const char* kFileName = "reminders.json";
  // Far more than the reminders of the game take (one of about 100 bytes).
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // The presenter and the scheduler (null: none) are kept by the caller and outlive the service.
  static std::unique_ptr<LocalNotifications> open(const std::filesystem::path& dataFolder,
                                                  NotificationPresenter& presenter,
                                                  ReminderScheduler* scheduler = nullptr);
  static std::unique_ptr<LocalNotifications> inMemory(NotificationPresenter& presenter);

  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  void schedule(const Reminder& reminder) override;
  void cancel(std::int32_t id) override;
  std::vector<Reminder> pending() override;
  int showDue(std::int64_t now) override;
  // Removes what is due by `now` without showing it (logged): for a start that makes the
  // reminders that came due while the game was closed pointless.
  int dropDue(std::int64_t now);

  // Shows each reminder at its time from a thread of its own, until the service goes.
  void watch();
  // Waits until the desktop's scheduler has been given every change made before the call.
  void settle();

 private:
  using Pending = std::map<std::int32_t, Reminder>;
  // The reminders taken because they were due, the time of the next one, and the count of
  // changes that was current before them.
  struct Sweep {
    std::vector<Reminder> due;
    std::optional<std::int64_t> next;
    std::uint64_t changes = 0;
  };

  LocalNotifications(std::optional<std::filesystem::path> file, NotificationPresenter& presenter,
                     ReminderScheduler* scheduler);

  // Reads, changes and writes the pending reminders as one step, also against other processes.
  template <typename Change>
  auto update(Change change);
  Pending read();
  void write(const Pending& reminders);
  Sweep takeDue(std::int64_t now);
  void watchUntilStopped();

  std::optional<std::filesystem::path> file_;
  NotificationPresenter& presenter_;
  ReminderScheduler* scheduler_;
  std::unique_ptr<WorkerThread> handOver_;  // runs the scheduler's tools; none without a scheduler
  std::mutex mutex_;
  Pending memory_;
  std::condition_variable changed_;
  // Counts the changes of the pending reminders made through this service.
  std::uint64_t changes_ = 0;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace platform
