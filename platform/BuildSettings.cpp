#include "platform/BuildSettings.h"

#include <cstdlib>

#include "ripen/GeneratedBuildSettings.h"

namespace platform {

std::string BuildSettings::value(const char* name, const char* builtIn) {
  const char* fromEnvironment = std::getenv(name);
  return fromEnvironment && *fromEnvironment ? fromEnvironment : builtIn;
}

std::string BuildSettings::statePassword() { return ripen_generated::kStatePassword; }

std::string BuildSettings::settingsPassword() { return ripen_generated::kSettingsPassword; }

std::string BuildSettings::assetDir() { return value("RIPEN_ASSET_DIR", ripen_generated::kAssetDir); }

}  // namespace platform
