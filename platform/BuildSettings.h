#pragma once

#include <string>
#include <string_view>

namespace platform {

// Values fixed by the build (CMake cache variables of the same name). The record passwords
// cannot change at run time: another password makes every stored record unreadable. Other
// settings may be overridden by the environment variable of the same name. Never log the
// passwords or the ad service's key.
class BuildSettings {
 public:
  static std::string statePassword();     // RIPEN_STATE_PASSWORD: progress and statistics records
  static std::string settingsPassword();  // RIPEN_SETTINGS_PASSWORD: the settings record
  // RIPEN_ASSET_DIR: the folder of sounds and other asset files. An installed program (one in the
  // install's bin folder, platform/InstallLayout.h) uses the asset folder of its own install
  // prefix instead of the build setting; the environment variable overrides both.
  static std::string assetDir();
  // The studio's web pages, opened from the settings popup.
  static std::string twitterUrl();        // RIPEN_TWITTER_URL
  static std::string facebookUrl();       // RIPEN_FACEBOOK_URL
  static std::string facebookPageId();    // RIPEN_FACEBOOK_PAGE_ID: the studio's page, for the like flow
  static std::string privacyPolicyUrl();  // RIPEN_PRIVACY_POLICY_URL
  static std::string contactUrl();        // RIPEN_CONTACT_URL
  // Where the remote configuration is fetched: an http(s) address or an absolute JSON file path;
  // empty switches the remote configuration off.
  static std::string remoteConfigUrl();   // RIPEN_REMOTE_CONFIG_URL
  // The base address of the social network's graph service, which describes and serves the
  // profile pictures: http(s), or a file: address; empty (the default) is the file: address of
  // the asset folder's social/graph, the pictures that ship with the game.
  static std::string socialGraphUrl();    // RIPEN_SOCIAL_GRAPH_URL
  // The ad-mediation service's application key; never log it.
  static std::string adAppKey();          // RIPEN_AD_APP_KEY
  // The game services' identifier of an achievement or the leaderboard by its name
  // ("achievement_beginner"): RIPEN_GPGS_ACHIEVEMENT_BEGINNER. Empty for a name it does not know.
  static std::string gameServicesId(std::string_view name);

 private:
  static std::string value(const char* name, const char* builtIn);
};

}  // namespace platform
