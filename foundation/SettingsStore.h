#pragma once

#include <memory>

#include "engine/core/SystemLanguage.h"
#include "foundation/GameSettings.h"

namespace Quillmoor::Ripened {

// Loading and storing the settings record under "settings" with the settings password of the
// build, and the take-back switch under TAKE_BACK_KEY (a plain 0 or 1, absent in stores written
// before it: off). Applying sound and language is the game controller's.
class SettingsStore {
 public:
  static constexpr const char* KEY = "settings";
  static constexpr const char* TAKE_BACK_KEY = "takeBackDrops";

  // The stored record; else (absent, unreadable or another record) a new one with sound and
  // notifications on and the device language (English when not supported), not stored yet
  // (an unreadable stored value is kept aside before the new record replaces it).
  // A record without hint flags gets all of them pending. The take-back switch is on only for
  // a stored 1.
  static std::shared_ptr<GameSettings> load(engine::SystemLanguage deviceLanguage);
  // Stores the record and commits the preference store; false, with a log line that names the
  // key and the cause, when the commit failed or the store refuses changes.
  static bool save(const GameSettings& settings);
};

}  // namespace Quillmoor::Ripened
