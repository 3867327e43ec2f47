/*
 * Checks when the play scene schedules, moves or cancels its single reminder. The tests store
 * settings, open the scene under a fixed local time and zone, and read the pending list of an
 * in-memory notification service. Board set-up and the switch in the settings both lead to that
 * list, where a reminder is identified by kReminderId.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "foundation/SettingsStore.h"
#include "platform/LocalClock.h"
#include "platform/LocalNotifications.h"
#include "tests/content/PlaySceneFixture.h"
#include "tests/support/TimeZone.h"
#include "ui/CtrlUIManager.h"

namespace {

using platform::LocalClock;
using platform::Reminder;
using Quillmoor::Ripened::CtrlGame;
using Quillmoor::Ripened::CtrlUIManager;
using Quillmoor::Ripened::SettingsStore;

// Accepts a due reminder without displaying it, so the tests need no system notifications.
class NoPresenter : public platform::NotificationPresenter {
 public:
  bool show(const Reminder&) override { return true; }
};

std::int64_t at(const char* localTime) { return LocalClock::parse(localTime).value(); }

// The play scene with its own notification service, in a fixed zone, on a Monday at noon.
class ReminderSceneTest : public PlaySceneFixture {
 protected:
  void SetUp() override {}

  // The settings are saved before open because the scene loads them while it is being set up.
  void openWithNotifications(bool on) {
    auto settings = SettingsStore::load(engine::SystemLanguage::English);
    settings->hasNotifications = on;
    ASSERT_TRUE(SettingsStore::save(*settings));
    open({});
  }

  std::vector<Reminder> pending() { return notifications_->pending(); }

  void switchInSettings(bool on) {
    auto* ui = engine_->world().FindObjectOfType<CtrlUIManager>();
    ui->showSettingsPopUp();
    frames(20);
    ui->notificationSettingToggle.get()->setIsOn(on);
  }

  // Members are built from top to bottom, and the order matters: the zone must be set before at()
  // reads a local time, and the service must exist before bound_ makes it current. Destruction
  // runs in reverse.
  TimeZone zone_{TimeZone::kBerlin};
  std::optional<LocalClock::Scope> clock_{std::in_place, at("2026-12-21 12:00:00")};
  NoPresenter presenter_;
  std::unique_ptr<platform::LocalNotifications> notifications_ = platform::LocalNotifications::inMemory(presenter_);
  platform::Notifications::Scope bound_{*notifications_};
};

TEST_F(ReminderSceneTest, TheBoardSetUpSchedulesTheReminderInTheInterfaceLanguage) {
  auto settings = SettingsStore::load(engine::SystemLanguage::English);
  settings->language = engine::SystemLanguage::German;
  ASSERT_TRUE(SettingsStore::save(*settings));
  engine::Debug::Capture log;
  open({});
  // Noon plus 21600 seconds, or six hours, gives 18:00.
  EXPECT_EQ(pending(), (std::vector<Reminder>{{CtrlGame::kReminderId, at("2026-12-21 18:00:00"), "Ripen",
                                               "Zeit zum Reifen!"}}));
  EXPECT_TRUE(log.contains("TimeToNotify:21600 - IOS Notify: 2026-12-21 18:00:00"));
}

TEST_F(ReminderSceneTest, EverySetUpLeavesOneReminderAtItsNewTime) {
  openWithNotifications(true);
  clock_.reset();
  clock_.emplace(at("2026-12-21 20:00:00"));
  game->onRestart();
  ASSERT_EQ(pending().size(), 1u);
  // Six hours after 20:00 would be 02:00 at night, so the reminder moves to noon of that day.
  EXPECT_EQ(pending()[0].due, at("2026-12-22 12:00:00"));
}

TEST_F(ReminderSceneTest, RemindersSwitchedOffAreCancelledAtTheSetUp) {
  // Same id as the scene's own reminder, as if left by an earlier run.
  notifications_->schedule({CtrlGame::kReminderId, at("2026-12-21 13:00:00"), "Ripen", "from the last run"});
  openWithNotifications(false);
  EXPECT_TRUE(pending().empty());
}

TEST_F(ReminderSceneTest, SwitchingInTheSettingsTakesEffectAtOnce) {
  openWithNotifications(true);
  switchInSettings(false);
  EXPECT_TRUE(pending().empty()) << "off cancels without waiting for the next set-up";
  EXPECT_FALSE(game->settings->hasNotifications);

  clock_.reset();
  clock_.emplace(at("2026-12-21 14:30:00"));
  switchInSettings(true);
  ASSERT_EQ(pending().size(), 1u);
  // 14:30 plus six hours. The restart below replaces this reminder and doesn't add another.
  EXPECT_EQ(pending()[0].due, at("2026-12-21 20:30:00")) << "on schedules from the time it was switched on";
  game->onRestart();
  EXPECT_EQ(pending().size(), 1u);
}

}  // namespace
