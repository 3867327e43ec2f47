#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ReminderScheduler.h"

namespace platform {

// Hands reminders to the user's systemd: a transient timer "ripen-reminder-<id>" that, at the
// reminder's time, runs `PROGRAM notifications --show-due --data-dir DIR`, which shows what
// is due then and still pending (a reminder cancelled or moved in the meantime is not shown).
// The programs are started without a shell, each argument on its own. Without a user manager
// systemd-run fails at once and the reminder stays with the game.
class SystemdReminderScheduler final : public ReminderScheduler {
 public:
  // `program` is the ripen executable the timer starts; `tools` is the folder of systemd-run and
  // systemctl (empty: looked up in PATH).
  SystemdReminderScheduler(std::filesystem::path program, std::filesystem::path dataFolder,
                           std::filesystem::path tools = {});

  bool hand(const Reminder& reminder) override;
  void withdraw(std::int32_t id) override;

  static std::string unitName(std::int32_t id);
  // "2026-12-24 17:00:00 UTC": the calendar time systemd reads, free of the local time zone.
  static std::string calendarTime(std::int64_t time);
  // The arguments of the systemd-run that hands the reminder on.
  std::vector<std::string> handArguments(const Reminder& reminder) const;

 private:
  std::string tool(const char* name) const;

  std::filesystem::path program_;
  std::filesystem::path dataFolder_;
  std::filesystem::path tools_;
};

}  // namespace platform
