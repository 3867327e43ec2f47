#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/AppServices.h"
#include "platform/ConfigSource.h"
#include "platform/GameServices.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalPushMessaging.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/PushMessaging.h"
#include "platform/RemoteConfig.h"
#include "app/session/SocialServices.h"

namespace ripen::app {

// The desktop's app services, remote configuration, push messaging, game services and social
// services (SocialServices), made and bound for one run of the game. The game services keep their reports in the data folder's
// store file (in memory without a data folder); a sign-in takes a moment in the window and
// none in headless runs. Make it before the session and let it go after: going away, it first
// waits for the dependency check (whose continuation uses the other two), then cancels a
// running fetch and stops the push thread.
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
  platform::LocalGameServices& gameServices() { return *gameServices_; }
  SocialServices& social() { return social_; }

 private:
  ServiceBindings(std::unique_ptr<platform::LocalRemoteConfig> config, const std::string& address,
                  const std::optional<std::filesystem::path>& dataFolder,
                  std::unique_ptr<platform::LocalGameServices> gameServices, platform::SocialGraph::Fetch graphFetch);

  std::unique_ptr<platform::LocalRemoteConfig> config_;
  std::unique_ptr<platform::LocalPushMessaging> push_;
  std::unique_ptr<platform::LocalGameServices> gameServices_;
  platform::LocalAppServices services_;
  platform::RemoteConfig::Binding::Scope configScope_;
  platform::PushMessaging::Binding::Scope pushScope_;
  platform::AppServices::Binding::Scope servicesScope_;
  platform::GameServices::Binding::Scope gameServicesScope_;
  SocialServices social_;
};

}  // namespace ripen::app
