#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One pending reminder: shown with its title and text once the clock reaches `due` (seconds
// since the epoch). The identifier keeps reminders apart: there is one per identifier.
struct Reminder {
  std::int32_t id = 0;
  std::int64_t due = 0;
  std::string title;
  std::string text;

  bool operator==(const Reminder&) const = default;
};

}  // namespace platform
