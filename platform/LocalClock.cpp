/*
 * Supplies the time in epoch seconds, from a process-wide fixed value or else the system clock,
 * and converts it to and from local text. The fixed value is one atomic shared by the threads.
 * Scope saves and replaces it, so nested scopes must end in reverse order for each to put back
 * what it found.
 */
#include "platform/LocalClock.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform {

namespace {

// Stands for "no time is fixed", which makes the lowest int64 the one value that cannot be fixed
// as a time.
constexpr std::int64_t kSystemClock = std::numeric_limits<std::int64_t>::min();

std::atomic<std::int64_t>& fixedTime() {
  static std::atomic<std::int64_t> time{kSystemClock};
  return time;
}

std::optional<std::int64_t> current() {
  const std::int64_t fixed = fixedTime().load();
  return fixed == kSystemClock ? std::nullopt : std::optional<std::int64_t>(fixed);
}

}  // namespace

std::int64_t LocalClock::now() {
  if (const auto fixed = current()) return *fixed;
  return static_cast<std::int64_t>(std::time(nullptr));
}

void LocalClock::set(std::optional<std::int64_t> fixed) { fixedTime().store(fixed.value_or(kSystemClock)); }

std::string LocalClock::format(std::int64_t time) {
  tzset();
  const auto seconds = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::to_string(time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::optional<std::int64_t> LocalClock::parse(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                  &second, &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != text.size() || (separator != ' ' && separator != 'T')) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
      minute < 0 || second < 0) {
    return std::nullopt;
  }
  tzset();
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value leaves it to the C library to work out whether daylight saving applies at
  // that local time.
  local.tm_isdst = -1;
  const std::time_t time = std::mktime(&local);
  // mktime normalises a day the month lacks: 30 February 2026 becomes 2 March, so tm_mday is 2
  // instead of 30 and the text is refused.
  if (time == static_cast<std::time_t>(-1) || local.tm_mday != day) return std::nullopt;
  return static_cast<std::int64_t>(time);
}

LocalClock::Scope::Scope(std::int64_t fixed) : previous_(current()) { set(fixed); }

LocalClock::Scope::~Scope() { set(previous_); }

}  // namespace platform
