#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets the process's local time zone (TZ, a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3",
// which needs no zone files) for its lifetime, then puts back the one that was there.
class TimeZone {
 public:
  explicit TimeZone(const std::string& rule) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", rule.c_str(), 1);
    tzset();
  }
  ~TimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

  // Central European time, with summer time from the last Sunday of March to the last Sunday of
  // October.
  static constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

 private:
  std::optional<std::string> previous_;
};
