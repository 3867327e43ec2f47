#include "platform/BuildSettings.h"

#include "ripen/GeneratedBuildSettings.h"

namespace platform {

std::string BuildSettings::statePassword() { return ripen_generated::kStatePassword; }

std::string BuildSettings::settingsPassword() { return ripen_generated::kSettingsPassword; }

}  // namespace platform
