/*
 * Turns reminders into systemd-run and systemctl command lines and runs them through ProgramRun.
 * No list of handed reminders is kept: the unit name made from the id is the only link between
 * hand and withdraw, so both must build it with unitName.
 */
#include "platform/SystemdReminderScheduler.h"

#include <chrono>
#include <ctime>

#include "platform/ProgramRun.h"

namespace platform {

namespace {

// Passed for each program run; hand starts two, the stop and then the new timer.
constexpr auto kToolTime = std::chrono::seconds(5);

}  // namespace

SystemdReminderScheduler::SystemdReminderScheduler(std::filesystem::path program, std::filesystem::path dataFolder,
                                                   std::filesystem::path tools)
    : program_(std::move(program)), dataFolder_(std::move(dataFolder)), tools_(std::move(tools)) {}

std::string SystemdReminderScheduler::unitName(std::int32_t id) { return "ripen-reminder-" + std::to_string(id); }

std::string SystemdReminderScheduler::calendarTime(std::int64_t time) {
  const auto seconds = static_cast<std::time_t>(time);
  std::tm utc{};
  // Converts to UTC to match the suffix written below: 0 gives "1970-01-01 00:00:00 UTC".
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

std::string SystemdReminderScheduler::tool(const char* name) const {
  return tools_.empty() ? std::string(name) : (tools_ / name).string();
}

std::vector<std::string> SystemdReminderScheduler::handArguments(const Reminder& reminder) const {
  // The "--" ends systemd-run's own options, so "--show-due" and "--data-dir" reach the started
  // program. "--collect" lets systemd unload the unit even after a failure, which frees its name
  // for reuse.
  return {tool("systemd-run"),
          "--user",
          "--quiet",
          "--collect",
          "--unit=" + unitName(reminder.id),
          "--on-calendar=" + calendarTime(reminder.due),
          "--timer-property=AccuracySec=1s",
          "--",
          program_.string(),
          "notifications",
          "--show-due",
          "--data-dir",
          dataFolder_.string()};
}

bool SystemdReminderScheduler::hand(const Reminder& reminder) {
  // An earlier timer with this id has to go first, because systemd-run refuses a unit name that is
  // still loaded. For a new id there is nothing to stop, so the outcome is not looked at.
  withdraw(reminder.id);
  return ProgramRun::run(handArguments(reminder), kToolTime) == 0;
}

void SystemdReminderScheduler::withdraw(std::int32_t id) {
  ProgramRun::run({tool("systemctl"), "--user", "--quiet", "stop", unitName(id) + ".timer"}, kToolTime);
}

}  // namespace platform
