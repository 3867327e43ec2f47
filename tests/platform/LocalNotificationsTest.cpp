#include "platform/LocalNotifications.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "platform/LocalClock.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::LocalNotifications;
using platform::Reminder;

class RecordingPresenter : public platform::NotificationPresenter {
 public:
  bool show(const Reminder& reminder) override {
    shown.push_back(reminder);
    return true;
  }
  std::vector<Reminder> shown;
};

// Shared by the services of a test, each of which calls it from its own worker thread.
class RecordingScheduler : public platform::ReminderScheduler {
 public:
  bool hand(const Reminder& reminder) override {
    const std::lock_guard lock(mutex_);
    handed.push_back(reminder);
    return accepts;
  }
  void withdraw(std::int32_t id) override {
    const std::lock_guard lock(mutex_);
    withdrawn.push_back(id);
  }
  bool accepts = true;
  std::vector<Reminder> handed;
  std::vector<std::int32_t> withdrawn;

 private:
  std::mutex mutex_;
};

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalNotifications> open() { return LocalNotifications::open(folder_.path(), presenter_, &scheduler_); }
  std::filesystem::path file() const { return folder_ / LocalNotifications::kFileName; }
  std::vector<std::filesystem::path> keptAside() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      if (entry.path().filename().string().rfind("reminders.json.unreadable-", 0) == 0) files.push_back(entry.path());
    }
    return files;
  }

  TempFolder folder_;
  RecordingPresenter presenter_;
  RecordingScheduler scheduler_;
};

TEST_F(LocalNotificationsTest, KeepsOneReminderPerIdentifierAcrossRuns) {
  const Reminder first{8352412, 1000, "Ripen", "Time to ripen!"};
  const Reminder moved{8352412, 5000, "Ripen", "Zeit zum Reifen!"};
  const Reminder other{7, 3000, "Other", "text"};
  {
    auto notifications = open();
    notifications->schedule(first);
    notifications->schedule(other);
    notifications->schedule(moved);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->pending(), (std::vector<Reminder>{other, moved})) << "earliest first, the later one replaced";
  reopened->cancel(8352412);
  EXPECT_EQ(open()->pending(), std::vector<Reminder>{other});
  reopened->settle();
  EXPECT_EQ(scheduler_.handed, (std::vector<Reminder>{first, other, moved}));
  EXPECT_EQ(scheduler_.withdrawn, std::vector<std::int32_t>{8352412});
}

// A desktop scheduler that answers only when released, as a slow systemd-run would.
class HeldScheduler : public platform::ReminderScheduler {
 public:
  bool hand(const Reminder&) override {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return free_; });
    ++handed_;
    return true;
  }
  void withdraw(std::int32_t) override {}
  void release() {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    released_.notify_all();
  }
  int handed() {
    std::lock_guard lock(mutex_);
    return handed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool free_ = false;
  int handed_ = 0;
};

TEST_F(LocalNotificationsTest, SchedulingDoesNotWaitForTheDesktopsScheduler) {
  HeldScheduler desktop;
  auto notifications = LocalNotifications::open(folder_.path(), presenter_, &desktop);
  notifications->schedule({1, 100, "a", "b"});
  EXPECT_EQ(notifications->pending().size(), 1u) << "kept in the file while the desktop has not answered";
  EXPECT_EQ(desktop.handed(), 0);
  desktop.release();
  notifications->settle();
  EXPECT_EQ(desktop.handed(), 1);
}

TEST_F(LocalNotificationsTest, TwoServicesOnOneFolderSeeEachOthersChanges) {
  auto game = open();
  auto tool = open();
  game->schedule({1, 100, "a", "b"});
  tool->schedule({2, 200, "c", "d"});
  game->cancel(1);
  EXPECT_EQ(tool->pending(), (std::vector<Reminder>{{2, 200, "c", "d"}}));
}

TEST_F(LocalNotificationsTest, ShowsWhatIsDueOnceAndKeepsTheRest) {
  auto notifications = open();
  notifications->schedule({1, 100, "overdue", "x"});
  notifications->schedule({2, 200, "due now", "y"});
  notifications->schedule({3, 201, "later", "z"});
  // The bound is inclusive: at time 200 the reminders due at 100 and 200 are shown, the one due at
  // 201 stays.
  EXPECT_EQ(notifications->showDue(200), 2);
  EXPECT_EQ(notifications->showDue(200), 0) << "a shown reminder is no longer pending";
  ASSERT_EQ(presenter_.shown.size(), 2u);
  EXPECT_EQ(presenter_.shown[0].title, "overdue");
  EXPECT_EQ(presenter_.shown[1].title, "due now");
  EXPECT_EQ(open()->pending(), (std::vector<Reminder>{{3, 201, "later", "z"}}));
}

TEST_F(LocalNotificationsTest, DroppingWhatIsDueShowsNoneOfItSaysSoAndKeepsTheRest) {
  auto notifications = open();
  notifications->schedule({1, 100, "overdue", "x"});
  notifications->schedule({3, 201, "later", "z"});
  engine::Debug::Capture log;
  EXPECT_EQ(notifications->dropDue(200), 1);
  EXPECT_TRUE(presenter_.shown.empty());
  EXPECT_TRUE(log.contains("Notifications: reminder 1 came due at " + platform::LocalClock::format(100) +
                           " while the game was closed; it is not shown"));
  EXPECT_EQ(notifications->showDue(200), 0) << "a dropped reminder is no longer pending";
  EXPECT_EQ(open()->pending(), (std::vector<Reminder>{{3, 201, "later", "z"}}));
}

TEST_F(LocalNotificationsTest, AReminderTheDesktopDidNotTakeStaysWithTheGame) {
  scheduler_.accepts = false;
  engine::Debug::Capture log;
  auto notifications = open();
  notifications->schedule({1, 100, "a", "b"});
  notifications->settle();
  EXPECT_TRUE(log.contains("the desktop took no reminder 1"));
  EXPECT_EQ(notifications->pending().size(), 1u);
  EXPECT_EQ(notifications->showDue(100), 1);
}

TEST_F(LocalNotificationsTest, ADamagedFileIsLoggedAndStartedAfresh) {
  const std::vector<std::string> damaged = {
      "",
      "not json",
      "{\"reminders\": [{\"id\": 1, \"due\": 5, \"title\": \"a\"",
      "[]",
      "{\"reminders\": {}}",
      "{\"reminders\": [{\"id\": \"8352412\", \"due\": 5, \"title\": \"a\", \"text\": \"b\"}]}",
      "{\"reminders\": [{\"id\": 1, \"due\": 5.5, \"title\": \"a\", \"text\": \"b\"}]}",
      "{\"reminders\": [{\"id\": 1, \"due\": 5, \"title\": \"a\"}]}",
      "{\"reminders\": [{\"id\": 99999999999, \"due\": 5, \"title\": \"a\", \"text\": \"b\"}]}",
      "{\"reminders\": [{\"id\": 1, \"due\": 18446744073709551615, \"title\": \"a\", \"text\": \"b\"}]}",
      "{\"reminders\": [7]}",
      std::string("\x00\xff\xfe{", 4),
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content);
    writeFile(file(), content);
    engine::Debug::Capture log;
    auto notifications = open();
    EXPECT_TRUE(notifications->pending().empty());
    EXPECT_TRUE(log.contains("is damaged")) << "the damage is logged";
    EXPECT_TRUE(log.contains("start afresh"));
    const auto aside = keptAside();
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept aside";
    EXPECT_EQ(contentOf(aside.front()), content);
    std::filesystem::remove(aside.front());
    notifications->schedule({1, 100, "a", "b"});
    EXPECT_EQ(open()->pending(), (std::vector<Reminder>{{1, 100, "a", "b"}})) << "the fresh file works";
  }
}

TEST_F(LocalNotificationsTest, WhatIsNoFileOfRemindersIsKeptAsideUnreadAndNeverWaitedFor) {
  const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
      {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const auto& f) { std::filesystem::create_directories(f / "inside"); }},
      {"too large", [](const auto& f) { writeFile(f, std::string(LocalNotifications::kMaxFileBytes + 1, ' ')); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove(file());
    make(file());
    engine::Debug::Capture log;
    auto notifications = open();
    EXPECT_TRUE(notifications->pending().empty());
    EXPECT_TRUE(log.contains("kept aside as reminders.json.unreadable-"));
    notifications->schedule({1, 100, "a", "b"});
    EXPECT_EQ(open()->pending(), (std::vector<Reminder>{{1, 100, "a", "b"}})) << "a fresh file takes its place";
    ASSERT_EQ(keptAside().size(), 1u);
    std::filesystem::remove_all(keptAside().front());
  }
}

TEST_F(LocalNotificationsTest, AFolderThatCannotBeWrittenLeavesTheRemindersAsTheyWereAndSaysSo) {
  // The test does not create this subfolder, so the write inside schedule() fails. The reminder
  // must then not linger in memory either, or pending() would promise something that was not
  // stored.
  auto notifications = LocalNotifications::open(folder_ / "missing", presenter_);
  engine::Debug::Capture log;
  notifications->schedule({1, 100, "a", "b"});
  EXPECT_TRUE(log.contains("cannot write"));
  EXPECT_TRUE(notifications->pending().empty());
}

TEST_F(LocalNotificationsTest, TheFileIsReplacedWholeAndNamesEveryField) {
  open()->schedule({8352412, 1798131600, "Ripen", "Time to ripen!"});
  const std::string text = contentOf(file());
  for (const char* field : {"\"id\": 8352412", "\"due\": 1798131600", "\"title\": \"Ripen\"", "\"text\": \"Time to ripen!\""}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary file is left";
  }
}

// Records what it shows from any thread.
class SharedPresenter : public platform::NotificationPresenter {
 public:
  bool show(const Reminder& reminder) override {
    std::lock_guard lock(mutex_);
    shown_.push_back(reminder);
    return true;
  }
  // Returns a copy made under the lock, which the caller can index while the watcher adds more.
  std::vector<Reminder> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  std::mutex mutex_;
  std::vector<Reminder> shown_;
};

// Waits, for at most ten seconds, until the presenter showed `count` reminders.
bool waitForShown(SharedPresenter& presenter, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (presenter.shown().size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Counted afresh, so a reminder shown just as the time ran out still counts.
  return presenter.shown().size() >= count;
}

TEST_F(LocalNotificationsTest, WhileWatchingAReminderScheduledLaterIsShownAtItsTime) {
  // Declared before the service and therefore destroyed after it, because the service keeps using
  // the presenter while it watches.
  SharedPresenter shared;
  auto notifications = LocalNotifications::open(folder_.path(), shared);
  notifications->watch();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the watcher waits with nothing pending
  notifications->schedule({1, platform::LocalClock::now(), "now", "a"});
  ASSERT_TRUE(waitForShown(shared, 1)) << "a change wakes the watcher";
  notifications->schedule({2, platform::LocalClock::now() + 1, "in a second", "b"});
  ASSERT_TRUE(waitForShown(shared, 2));
  EXPECT_EQ(shared.shown()[1].title, "in a second");
  EXPECT_TRUE(notifications->pending().empty());
}

}  // namespace
