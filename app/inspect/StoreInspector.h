#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

#include "foundation/NrbfValue.h"

namespace ripen::app {

// Reads the records of the preference store bound to engine::PlayerPrefs and writes
// each as readable text. It never changes the store.
class StoreInspector {
 public:
  // Whether the game can use a record of the expected class (it may refuse one that does not
  // add up).
  using Usable = std::function<bool(const Quillmoor::Ripened::NrbfObjectPtr&)>;

  // "<key>: absent", "<key>: unreadable (...)" or "<key>:" followed by the record's dump,
  // indented by two spaces; every line ends in "\n". A record of another class, or one that
  // `usable` refuses, is marked as what the game makes of it.
  static std::string describe(std::string_view key, std::string_view password, std::string_view expectedClass,
                              const Usable& usable = {});
  // The settings, the progress ("_currentState"), the statistics ("_currentStats"), the
  // game in progress ("_currentGame") with its moves ("_currentGameMove0" and on), the piece's
  // quarter turns ("_currentGameTurn") and the take-back mark ("_currentGameTakeBack"), the
  // lifetime statistics ("_playerStatistics"), the kept replays ("_replays", summed up: the
  // games without their turns), the daily games ("_daily"), then the achievement tracks
  // (AchievementInspector).
  static std::string describeAll();
  // The values kept aside before fresh ones replaced them: for each, the record's key (or the
  // stored key of one this build does not know), when and why it was kept, what it decrypts to
  // and its stored text.
  static std::string describeKept(const std::vector<engine::PreferenceStore::KeptValue>& kept);
};

}  // namespace ripen::app
