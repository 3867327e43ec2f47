/*
 * Checks how a reminder leaves the game: handed to a systemd user timer, withdrawn from it, or
 * shown on the desktop. The scheduler tests put scripts in place of the systemd tools and compare
 * the recorded command lines word for word, so the order of calls and the splitting of arguments
 * both count. The other tests run real programs under a time limit, and present a reminder in an
 * environment that has no session bus.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "platform/DesktopNotificationPresenter.h"
#include "platform/ProgramRun.h"
#include "platform/SystemdReminderScheduler.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Reminder;
using platform::SystemdReminderScheduler;

// A stand-in for systemd-run and systemctl: each writes its name and then its arguments, one a
// line, to calls.txt, and answers with the status in status.txt (0 when there is none).
void writeFakeTool(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path tool = folder / name;
  // Both tools append to the same calls.txt, so the order of calls across them is kept. The stream
  // is a temporary that closes at the end of this statement; Linux refuses to run a script that is
  // still open for writing.
  std::ofstream(tool) << "#!/bin/sh\n"
                         "printf '%s\\n' \"" << name << "\" \"$@\" >> \"" << (folder / "calls.txt").string() << "\"\n"
                         "exit $(cat \"" << (folder / "status.txt").string() << "\" 2>/dev/null || echo 0)\n";
  chmod(tool.c_str(), 0755);
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SystemdSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFakeTool(tools_.path(), "systemd-run");
    writeFakeTool(tools_.path(), "systemctl");
  }

  // The members depend on each other in this order: the data folder's path is built from the tools
  // folder, and the scheduler takes both.
  TempFolder tools_;
  // A folder whose name a shell would act on.
  const std::filesystem::path data_ = tools_ / "my data; $(touch pwned) `id`";
  SystemdReminderScheduler scheduler_{"/opt/ripen/bin/ripen", data_, tools_.path()};
};

TEST_F(SystemdSchedulerTest, HandsTheReminderToATimerThatRunsTheGameAtItsTimeWithoutAShell) {
  // The time is in seconds since the Unix epoch: 1798131600 is 20811 days of 86400 s plus 61200 s,
  // hence the 17:00:00 UTC in the calendar argument.
  EXPECT_TRUE(scheduler_.hand({8352412, 1798131600, "Ripen", "Time to ripen!"}));
  const std::vector<std::string> expected = {
      "systemctl", "--user", "--quiet", "stop", "ripen-reminder-8352412.timer",
      "systemd-run", "--user", "--quiet", "--collect", "--unit=ripen-reminder-8352412",
      "--on-calendar=2026-12-24 17:00:00 UTC", "--timer-property=AccuracySec=1s", "--",
      "/opt/ripen/bin/ripen", "notifications", "--show-due", "--data-dir", data_.string()};
  EXPECT_EQ(linesOf(tools_ / "calls.txt"), expected) << "an earlier timer of the id is stopped first";
  EXPECT_FALSE(std::filesystem::exists(tools_ / "pwned"));
}

TEST_F(SystemdSchedulerTest, ADesktopWithoutAUserManagerRefusesTheReminder) {
  // Both scripts read this file, so the stop of the old timer and the start of the new one answer
  // 1 alike.
  std::ofstream(tools_ / "status.txt") << "1\n";
  EXPECT_FALSE(scheduler_.hand({1, 100, "a", "b"}));
}

TEST_F(SystemdSchedulerTest, WithdrawingStopsTheTimerOfTheId) {
  scheduler_.withdraw(8352412);
  EXPECT_EQ(linesOf(tools_ / "calls.txt"),
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "ripen-reminder-8352412.timer"}));
}

TEST(ProgramRunTest, GivesTheExitStatusAndStopsAProgramThatOutlivesItsTime) {
  EXPECT_EQ(platform::ProgramRun::run({"sh", "-c", "exit 3"}, std::chrono::seconds(10)), 3);
  // A program stopped at its limit and one that cannot start both give nullopt, so the result
  // alone does not tell them apart.
  EXPECT_EQ(platform::ProgramRun::run({"sleep", "30"}, std::chrono::milliseconds(50)), std::nullopt);
  EXPECT_EQ(platform::ProgramRun::run({"/nonexistent/program"}, std::chrono::seconds(1)), std::nullopt);
}

TEST(DesktopNotificationPresenterTest, WithoutASessionBusTheReminderBecomesALogLine) {
  TempFolder runtime;
  EnvironmentGuard environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  // Unsetting the address is not enough, since a session bus is also looked for as a socket in the
  // runtime folder; an empty folder rules that out too.
  environment.set("XDG_RUNTIME_DIR", runtime.path().string());
  EXPECT_FALSE(platform::DesktopNotificationPresenter::sessionBusAvailable());
  engine::Debug::Capture log;
  platform::DesktopNotificationPresenter presenter;
  EXPECT_FALSE(presenter.show({8352412, 0, "Ripen", "Time to ripen!"}));
  EXPECT_TRUE(log.contains("no session bus"));
  EXPECT_TRUE(log.contains("reminder 8352412: Ripen: Time to ripen!"));
}

}  // namespace
