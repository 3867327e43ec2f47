#include "app/session/ServiceBindings.h"

#include <chrono>

#include "platform/BuildSettings.h"
#include "platform/DataFolder.h"

namespace ripen::app {

namespace {

constexpr std::chrono::milliseconds kHttpTimeout{10000};
constexpr std::chrono::milliseconds kSettleTimeout{2000};
constexpr const char* kScriptedAddress = "file:///scripted";

std::optional<std::filesystem::path> storeFileIn(const std::optional<std::filesystem::path>& dataFolder) {
  if (!dataFolder) return std::nullopt;
  return *dataFolder / platform::DataFolder::kStoreFileName;
}

}  // namespace

ServiceBindings::ServiceBindings(const std::optional<std::filesystem::path>& dataFolder)
    : ServiceBindings(platform::LocalRemoteConfig::forAddress(platform::BuildSettings::remoteConfigUrl(), kHttpTimeout),
                      platform::BuildSettings::remoteConfigUrl(), dataFolder,
                      platform::LocalGameServices::open(storeFileIn(dataFolder), {}, {}), {}) {}

ServiceBindings::ServiceBindings(const std::optional<std::filesystem::path>& dataFolder,
                                 std::unique_ptr<platform::ConfigSource> source, platform::SocialGraph::Fetch graphFetch)
    : ServiceBindings(std::make_unique<platform::LocalRemoteConfig>(std::move(source)), kScriptedAddress, dataFolder,
                      platform::LocalGameServices::open(storeFileIn(dataFolder), {std::chrono::milliseconds(0)}, {}),
                      std::move(graphFetch)) {}

ServiceBindings::ServiceBindings(std::unique_ptr<platform::LocalRemoteConfig> config, const std::string& address,
                                 const std::optional<std::filesystem::path>& dataFolder,
                                 std::unique_ptr<platform::LocalGameServices> gameServices,
                                 platform::SocialGraph::Fetch graphFetch)
    : config_(std::move(config)),
      push_(std::make_unique<platform::LocalPushMessaging>(dataFolder)),
      gameServices_(std::move(gameServices)),
      services_(address),
      configScope_(*config_),
      pushScope_(*push_),
      servicesScope_(services_),
      gameServicesScope_(*gameServices_),
      social_(dataFolder, std::move(graphFetch)) {}

ServiceBindings::~ServiceBindings() { services_.waitForAnswers(); }

void ServiceBindings::settle() {
  services_.waitForAnswers();
  push_->waitForDeliveries(0, kSettleTimeout);
}

}  // namespace ripen::app
