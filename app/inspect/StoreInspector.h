#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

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
  // The values kept aside before fresh ones replaced them: for each, the record's key (or the
  // stored key of one this build does not know), when and why it was kept, what it decrypts to
  // and its stored text.
  static std::string describeKept(const std::vector<engine::PreferenceStore::KeptValue>& kept);
};

}  // namespace ripen::app
