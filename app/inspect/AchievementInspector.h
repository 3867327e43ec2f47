#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ripen::app {

// Reads the achievement tracks of the preference store bound to engine::PlayerPrefs (plain
// entries "achievements0" to "achievements10") and writes them as readable text, one line per
// level. It never changes the store.
class AchievementInspector {
 public:
  // Every track entry as describe shows it; first a line saying whether the tracks count as stored.
  static std::string describeAll();
  // "<label>:" and a line per level, or what the game makes of a text it cannot use.
  static std::string describe(std::string_view label, std::string_view text);
  // The track index of a stored key ("achievements4": 4), nullopt for any other key.
  static std::optional<std::size_t> trackOfKey(std::string_view key);
};

}  // namespace ripen::app
