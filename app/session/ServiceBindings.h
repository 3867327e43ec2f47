#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Analytics.h"
#include "platform/AppServices.h"
#include "platform/ConfigSource.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalPushMessaging.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/LocalRewardedVideos.h"
#include "platform/PushMessaging.h"
#include "platform/RemoteConfig.h"
#include "platform/RewardedVideos.h"

namespace ripen::app {

// The desktop's app services, remote configuration, push messaging, analytics and ad network,
// made and bound for one run of the game. Make it before the session and let it go after:
// going away, it first waits for the dependency check (whose continuation uses the other two),
// then cancels a running fetch, stops the push and ad threads and writes the analytics events
// still queued. In the window the ad network loads and plays in real time; in headless runs
// every load and clip waits for the script.
class ServiceBindings {
 public:
  // The configuration comes from the build settings' address (RIPEN_REMOTE_CONFIG_URL).
  explicit ServiceBindings(const std::optional<std::filesystem::path>& dataFolder);
  // The configuration comes from `source` (headless runs); the services are available and the
  // ad network is held (LocalRewardedVideos::Held).
  ServiceBindings(const std::optional<std::filesystem::path>& dataFolder, std::unique_ptr<platform::ConfigSource> source);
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

 private:
  ServiceBindings(std::unique_ptr<platform::LocalRemoteConfig> config, const std::string& address,
                  const std::optional<std::filesystem::path>& dataFolder,
                  std::unique_ptr<platform::LocalRewardedVideos> ads);

  platform::LocalAnalytics analytics_;
  std::unique_ptr<platform::LocalRemoteConfig> config_;
  std::unique_ptr<platform::LocalPushMessaging> push_;
  std::unique_ptr<platform::LocalRewardedVideos> ads_;
  platform::LocalAppServices services_;
  platform::RemoteConfig::Binding::Scope configScope_;
  platform::PushMessaging::Binding::Scope pushScope_;
  platform::AppServices::Binding::Scope servicesScope_;
  platform::Analytics::Binding::Scope analyticsScope_;
  platform::RewardedVideos::Binding::Scope adsScope_;
};

}  // namespace ripen::app
