/*
 * Keeps a reminder within the allowed hours of the local day, moving it to a fixed hour of the
 * next day otherwise.
 */
#include "scene/ReminderTime.h"

#include <ctime>

namespace Quillmoor::Ripened {

namespace {

std::tm localTime(std::int64_t time) {
  const auto seconds = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

int secondOfDay(const std::tm& local) { return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec; }

std::int64_t noonOfNextDay(std::int64_t now) {
  std::tm day = localTime(now);
  // May run past the month's end; mktime turns 32 January into 1 February.
  day.tm_mday += 1;
  day.tm_hour = ReminderTime::kNextDayHour;
  day.tm_min = 0;
  day.tm_sec = 0;
  // Lets mktime work out daylight saving for the new day, since today's flag could shift the
  // result by an hour.
  day.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&day));
}

}  // namespace

std::int64_t ReminderTime::after(std::int64_t now) {
  // localtime_r need not load the time zone itself.
  tzset();
  const std::int64_t inSixHours = now + kDelaySeconds;
  const int second = secondOfDay(localTime(inSixHours));
  if (second >= kEarliestSecondOfDay && second <= kLatestSecondOfDay) return inSixHours;
  return noonOfNextDay(now);
}

}  // namespace Quillmoor::Ripened
