#pragma once

#include <string>

namespace platform {

// Values fixed by the build (CMake cache variables of the same name); the environment
// variable of that name overrides each at run time. Never log them.
class BuildSettings {
 public:
  static std::string statePassword();     // RIPEN_STATE_PASSWORD: progress and statistics records
  static std::string settingsPassword();  // RIPEN_SETTINGS_PASSWORD: the settings record
  static std::string assetDir();          // RIPEN_ASSET_DIR: the folder of sounds and other asset files

 private:
  static std::string value(const char* name, const char* builtIn);
};

}  // namespace platform
