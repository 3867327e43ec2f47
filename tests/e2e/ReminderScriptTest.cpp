/*
 * Runs the real headless command and the notifications command on a shared data folder to follow a
 * reminder from one run to the next. What a run stores in the folder is what the listing and a
 * later run find there. Language and time zone are pinned, because the expected texts contain both
 * words and local times.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "app/notifications/NotificationsCommand.h"
#include "tests/e2e/ScriptFiles.h"
#include "tests/support/CapturedStreams.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TimeZone.h"

namespace {

class ReminderScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reminder's text is in the device's language when nothing is stored: English here.
    environment_.set("LANGUAGE", std::nullopt);
    // LC_ALL outranks the other locale variables, so a LANG set on the machine has no effect.
    environment_.set("LC_ALL", "C");
  }

  // Successive calls within a test use the same data folder, which is how a second run meets the
  // first one's reminder.
  int run(const std::filesystem::path& script) {
    return ripen::app::runHeadless({"--headless", "--script", script.string(), "--scene", "main_scene", "--seed", "7",
                                    "--data-dir", data_.path().string()});
  }
  std::string listed() {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ripen::app::runNotifications({"--data-dir", data_.path().string()}, out, err), 0) << err.str();
    return out.str();
  }

  EnvironmentGuard environment_;
  // Keeps the local times in scripts and listings independent of the machine's own zone.
  TimeZone zone_{TimeZone::kBerlin};
  TempFolder data_;
};

// RIPEN_UPDATE_EXPECTED=1 checks in the new dumps after an intended change (ScriptFiles.h).
TEST_F(ReminderScriptTest, TheSettingsSwitchActsAtOnceAndTheClockShowsTheReminderWhenDue) {
  CapturedStreams streams;
  ASSERT_EQ(run(sourceFolder() / "reminder.script"), 0) << streams.err.str();
  expectCheckedIn("reminder.expected", streams.out.str());
}

TEST_F(ReminderScriptTest, TheReminderOutlivesTheRunAndIsListedAndAnOverdueOneIsShownAtTheNextStart) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the run reads it.
  std::ofstream(data_ / "setup.script") << "clock 2026-12-21 12:00:00\nframes 2\n";
  {
    // Limited to this block, so that the capture further down holds the later run's output alone.
    CapturedStreams streams;
    ASSERT_EQ(run(data_ / "setup.script"), 0);
  }
  const std::string list = listed();
  // Checks the start of the listing only: the id, a time six hours after the script's clock, and
  // the title. The wording after it is left open.
  EXPECT_EQ(list.rfind("8352412  2026-12-21 18:00:00  Ripen: ", 0), 0u) << list;

  // The script does nothing but dump the log, so the notification found there comes from the start
  // of the run.
  std::ofstream(data_ / "later.script") << "dump log\n";
  CapturedStreams streams;
  ASSERT_EQ(run(data_ / "later.script"), 0);
  EXPECT_NE(streams.out.str().find("Notification 8352412: Ripen: "), std::string::npos)
      << "the reminder of 2026 is overdue at a start on the real clock: " << streams.out.str();
}

TEST(NotificationsCommandTest, ListsNothingForAFreshFolderAndRefusesAWrongCommandLine) {
  TempFolder data;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ripen::app::runNotifications({"--data-dir", data.path().string()}, out, err), 0);
  EXPECT_EQ(out.str(), "no pending reminders\n");
  // In turn: an option without its value, an unknown option, an empty folder name and a stray
  // word.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"--data-dir"}, {"--soon"}, {"--data-dir", ""}, {"list"}}) {
    EXPECT_EQ(ripen::app::runNotifications(wrong, out, err), 2);
  }
  // err gathers the text of all the calls, so this shows that the usage was printed, not which
  // call printed it.
  EXPECT_NE(err.str().find("usage: ripen notifications"), std::string::npos);
}

}  // namespace
