#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Analytics.h"
#include "platform/AppServices.h"
#include "platform/ConfigSource.h"
#include "platform/GameServices.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalPushMessaging.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/LocalRewardedVideos.h"
#include "platform/PushMessaging.h"
#include "platform/RemoteConfig.h"
#include "platform/RewardedVideos.h"
#include "app/session/SocialServices.h"

namespace ripen::app {

// The desktop's outside services, made and bound for one run of the game: app services, remote
// configuration, push messaging, analytics, the ad network, the game services and the social
// services (SocialServices: the social login and the graph service of the profile pictures).
// In the window they run in real time; in headless runs the ad network's loads and clips wait
// for the script and a sign-in answers at once. Analytics and the game services keep their
// records in the data folder's store file (in memory without a data folder).
//
// Make it before the session and let it go after: going away, it first waits for the
// dependency check (whose continuation uses the configuration and push messaging), then
// cancels a running fetch, stops the service threads and writes the analytics events still
// queued.
class ServiceBindings {
 public:
  // The configuration comes from the build settings' address (RIPEN_REMOTE_CONFIG_URL).
  explicit ServiceBindings(const std::optional<std::filesystem::path>& dataFolder);
  // The configuration comes from `source` and the profile pictures through `graphFetch`
  // (headless runs); the services are available and a sign-in answers at once.
  ServiceBindings(const std::optional<std::filesystem::path>& dataFolder, std::unique_ptr<platform::ConfigSource> source,
                  platform::SocialGraph::Fetch graphFetch = {});
  ~ServiceBindings();
  ServiceBindings(const ServiceBindings&) = delete;
  ServiceBindings& operator=(const ServiceBindings&) = delete;

  // Waits until the dependency check has answered and the token has been handed over, so a
  // headless run's log does not depend on thread timing.
  void settle();

  platform::LocalPushMessaging& push() { return *push_; }
  platform::LocalRemoteConfig& config() { return *config_; }
  platform::LocalAnalytics& analytics() { return analytics_; }
  platform::LocalRewardedVideos& ads() { return *ads_; }
  platform::LocalGameServices& gameServices() { return *gameServices_; }
  SocialServices& social() { return social_; }

 private:
  // The backends that differ between the window and a headless run.
  struct Backends {
    std::unique_ptr<platform::LocalRemoteConfig> config;
    std::string configAddress;
    std::unique_ptr<platform::LocalRewardedVideos> ads;
    std::unique_ptr<platform::LocalGameServices> gameServices;
    platform::SocialGraph::Fetch graphFetch;
  };
  static Backends forWindow(const std::optional<std::filesystem::path>& dataFolder);
  static Backends forScript(const std::optional<std::filesystem::path>& dataFolder,
                            std::unique_ptr<platform::ConfigSource> source, platform::SocialGraph::Fetch graphFetch);
  ServiceBindings(Backends backends, const std::optional<std::filesystem::path>& dataFolder);

  platform::LocalAnalytics analytics_;
  std::unique_ptr<platform::LocalRemoteConfig> config_;
  std::unique_ptr<platform::LocalPushMessaging> push_;
  std::unique_ptr<platform::LocalRewardedVideos> ads_;
  std::unique_ptr<platform::LocalGameServices> gameServices_;
  platform::LocalAppServices services_;
  platform::RemoteConfig::Binding::Scope configScope_;
  platform::PushMessaging::Binding::Scope pushScope_;
  platform::AppServices::Binding::Scope servicesScope_;
  platform::Analytics::Binding::Scope analyticsScope_;
  platform::RewardedVideos::Binding::Scope adsScope_;
  platform::GameServices::Binding::Scope gameServicesScope_;
  SocialServices social_;
};

}  // namespace ripen::app
