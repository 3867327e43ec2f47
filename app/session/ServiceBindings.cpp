/*
 * Builds the platform services for one run and puts them in force through scope objects. The two
 * public constructors differ only in the backends they choose, one set for the window and one for
 * scripts, and both end in the same private constructor. Outstanding answers are awaited in settle
 * and again on destruction.
 */
#include "app/session/ServiceBindings.h"

#include <chrono>
#include <utility>

#include "platform/BuildSettings.h"
#include "platform/DataFolder.h"

namespace ripen::app {

namespace {

constexpr std::chrono::milliseconds kHttpTimeout{10000};
constexpr std::chrono::milliseconds kSettleTimeout{2000};
constexpr const char* kScriptedAddress = "file:///scripted";

// No data folder means no store file, and the game services are then opened without a path.
std::optional<std::filesystem::path> storeFileIn(const std::optional<std::filesystem::path>& dataFolder) {
  if (!dataFolder) return std::nullopt;
  return *dataFolder / platform::DataFolder::kStoreFileName;
}

}  // namespace

ServiceBindings::Backends ServiceBindings::forWindow(const std::optional<std::filesystem::path>& dataFolder) {
  // The same address picks the config source and is handed to the services, so the two cannot
  // disagree.
  const std::string address = platform::BuildSettings::remoteConfigUrl();
  return {platform::LocalRemoteConfig::forAddress(address, kHttpTimeout), address,
          std::make_unique<platform::LocalRewardedVideos>(),
          platform::LocalGameServices::open(storeFileIn(dataFolder), {}, {}), {}};
}

// Takes over the caller's config source and graph fetch. Game services get a delay of 0 ms in
// place of the window's default, and the videos are built with the Held option.
ServiceBindings::Backends ServiceBindings::forScript(const std::optional<std::filesystem::path>& dataFolder,
                                                     std::unique_ptr<platform::ConfigSource> source,
                                                     platform::SocialGraph::Fetch graphFetch) {
  return {std::make_unique<platform::LocalRemoteConfig>(std::move(source)), kScriptedAddress,
          std::make_unique<platform::LocalRewardedVideos>(platform::LocalRewardedVideos::Timing{},
                                                          platform::LocalRewardedVideos::Held{}),
          platform::LocalGameServices::open(storeFileIn(dataFolder), {std::chrono::milliseconds(0)}, {}),
          std::move(graphFetch)};
}

ServiceBindings::ServiceBindings(const std::optional<std::filesystem::path>& dataFolder)
    : ServiceBindings(forWindow(dataFolder), dataFolder) {}

ServiceBindings::ServiceBindings(const std::optional<std::filesystem::path>& dataFolder,
                                 std::unique_ptr<platform::ConfigSource> source,
                                 platform::SocialGraph::Fetch graphFetch)
    : ServiceBindings(forScript(dataFolder, std::move(source), std::move(graphFetch)), dataFolder) {}

// Members are initialised in the order the class declares them, whatever the order here, so each
// service has to be declared before the scope that refers to it. The scopes then end before their
// services. Config, ads and game services are dereferenced and must not be null.
ServiceBindings::ServiceBindings(Backends backends, const std::optional<std::filesystem::path>& dataFolder)
    : analytics_(dataFolder),
      config_(std::move(backends.config)),
      push_(std::make_unique<platform::LocalPushMessaging>(dataFolder)),
      ads_(std::move(backends.ads)),
      gameServices_(std::move(backends.gameServices)),
      services_(backends.configAddress),
      configScope_(*config_),
      pushScope_(*push_),
      servicesScope_(services_),
      analyticsScope_(analytics_),
      adsScope_(*ads_),
      gameServicesScope_(*gameServices_),
      social_(dataFolder, std::move(backends.graphFetch)) {}

// The body runs while all members still exist, so pending answers finish before any service is
// torn down.
ServiceBindings::~ServiceBindings() { services_.waitForAnswers(); }

void ServiceBindings::settle() {
  services_.waitForAnswers();
  // Push deliveries are waited for only after the answers are in, and for at most two seconds.
  push_->waitForDeliveries(0, kSettleTimeout);
}

}  // namespace ripen::app
