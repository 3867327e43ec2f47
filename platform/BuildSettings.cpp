#include "platform/BuildSettings.h"

#include <cstdlib>

#include "platform/InstallLayout.h"
#include "ripen/GeneratedBuildSettings.h"

namespace platform {

std::string BuildSettings::value(const char* name, const char* builtIn) {
  const char* fromEnvironment = std::getenv(name);
  // A variable set to an empty text counts as unset: RIPEN_ASSET_DIR="" still gives the built-in
  // folder.
  return fromEnvironment && *fromEnvironment ? fromEnvironment : builtIn;
}

std::string BuildSettings::statePassword() { return ripen_generated::kStatePassword; }

std::string BuildSettings::settingsPassword() { return ripen_generated::kSettingsPassword; }

std::string BuildSettings::assetDir() {
  static const std::string builtIn = [] {
    const InstallLayout layout(ripen_generated::kInstallBinFolder, ripen_generated::kInstallAssetsFromBin);
    const auto installed = layout.assetFolderOf(InstallLayout::runningProgram());
    return installed ? installed->string() : std::string(ripen_generated::kAssetDir);
  }();
  return value("RIPEN_ASSET_DIR", builtIn.c_str());
}

std::string BuildSettings::twitterUrl() { return value("RIPEN_TWITTER_URL", ripen_generated::kTwitterUrl); }

std::string BuildSettings::facebookUrl() { return value("RIPEN_FACEBOOK_URL", ripen_generated::kFacebookUrl); }

std::string BuildSettings::facebookPageId() {
  return value("RIPEN_FACEBOOK_PAGE_ID", ripen_generated::kFacebookPageId);
}

std::string BuildSettings::privacyPolicyUrl() {
  return value("RIPEN_PRIVACY_POLICY_URL", ripen_generated::kPrivacyPolicyUrl);
}

std::string BuildSettings::contactUrl() { return value("RIPEN_CONTACT_URL", ripen_generated::kContactUrl); }

std::string BuildSettings::remoteConfigUrl() {
  // Does not use value(), because an empty variable must win here: it is how a run switches the
  // fetching off.
  const char* fromEnvironment = std::getenv("RIPEN_REMOTE_CONFIG_URL");
  return fromEnvironment ? fromEnvironment : ripen_generated::kRemoteConfigUrl;
}

std::string BuildSettings::socialGraphUrl() {
  std::string url = value("RIPEN_SOCIAL_GRAPH_URL", ripen_generated::kSocialGraphUrl);
  return url.empty() ? "file://" + assetDir() + "/social/graph" : url;
}

std::string BuildSettings::gameServicesId(std::string_view name) {
  for (const auto& id : ripen_generated::kGameServicesIds) {
    // Names match exactly, and each table entry carries the variable that may override it.
    if (name == id.name) return value(id.setting, id.value);
  }
  return {};
}

std::string BuildSettings::adAppKey() { return value("RIPEN_AD_APP_KEY", ripen_generated::kAdAppKey); }

}  // namespace platform
