#pragma once

#include <string>
#include <string_view>

namespace ripen::app {

// Reads the encrypted records of the preference store bound to engine::PlayerPrefs and writes
// each as readable text. It never changes the store.
class StoreInspector {
 public:
  // "<key>: absent", "<key>: unreadable (...)" or "<key>:" followed by the record's dump,
  // indented by two spaces; every line ends in "\n".
  static std::string describe(std::string_view key, std::string_view password, std::string_view expectedClass);
  // The settings, the progress ("_currentState") and the statistics ("_currentStats").
  static std::string describeAll();
};

}  // namespace ripen::app
