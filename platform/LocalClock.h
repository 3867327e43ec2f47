#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The wall clock the reminders are timed by, in seconds since the epoch, and the local time of
// day read through the C library (the time zone comes from TZ or the system's setting). A
// fixed time can be set for tests and scripts.
class LocalClock {
 public:
  static std::int64_t now();
  // Sets the time now() returns; nullopt goes back to the system clock.
  static void set(std::optional<std::int64_t> fixed);

  // "2026-12-24 18:00:00" in local time.
  static std::string format(std::int64_t time);
  // A local "YYYY-MM-DD HH:MM:SS" (or with a "T" between date and time) as seconds since the
  // epoch; nullopt for anything else.
  static std::optional<std::int64_t> parse(const std::string& text);

  // Sets a fixed time for its lifetime, then puts back the clock that was there.
  class Scope {
   public:
    explicit Scope(std::int64_t fixed);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::optional<std::int64_t> previous_;
  };
};

}  // namespace platform
