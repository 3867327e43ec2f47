/*
 * Builds paths below the configured asset folder without checking that they exist: "pop" gives
 * sounds/pop.wav there.
 */
#include "platform/AssetFolder.h"

#include <string>

#include "platform/BuildSettings.h"

namespace platform {

std::filesystem::path AssetFolder::root() { return BuildSettings::assetDir(); }

std::filesystem::path AssetFolder::sound(std::string_view name) {
  return root() / "sounds" / (std::string(name) + ".wav");
}

}  // namespace platform
