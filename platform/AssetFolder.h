#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The folder of the game's asset files (sounds and the like): the build setting
// RIPEN_ASSET_DIR, by default the source tree's assets/, or for an installed program the asset
// folder of its install prefix (platform/InstallLayout.h); the environment variable of that
// name overrides both.
class AssetFolder {
 public:
  static std::filesystem::path root();
  // assets/sounds/<name>.wav, the file of a sound clip.
  static std::filesystem::path sound(std::string_view name);
};

}  // namespace platform
