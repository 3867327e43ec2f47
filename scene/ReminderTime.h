#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// When the reminder comes, in the device's local time: six hours after `now` when that falls
// between 10:00:00 and 23:00:00 (both included), else at noon of the day after `now`'s day.
// Times are seconds since the epoch; six hours are six real hours, and noon is the local
// clock's noon, across a change of daylight saving time too.
class ReminderTime {
 public:
  static constexpr std::int64_t kDelaySeconds = 6 * 3600;
  static constexpr int kEarliestSecondOfDay = 10 * 3600;
  static constexpr int kLatestSecondOfDay = 23 * 3600;
  static constexpr int kNextDayHour = 12;

  static std::int64_t after(std::int64_t now);
};

}  // namespace Quillmoor::Ripened
