#pragma once

#include <string>

namespace platform {

// Values fixed by the build (CMake cache variables of the same name). The record passwords
// cannot change at run time: another password makes every stored record unreadable. Never
// log them.
class BuildSettings {
 public:
  static std::string statePassword();     // RIPEN_STATE_PASSWORD: progress and statistics records
  static std::string settingsPassword();  // RIPEN_SETTINGS_PASSWORD: the settings record
};

}  // namespace platform
