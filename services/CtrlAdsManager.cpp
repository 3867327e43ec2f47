#include "services/CtrlAdsManager.h"

#include <sstream>
#include <utility>

#include "engine/log/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/BuildSettings.h"
#include "services/AdCallbackRelay.h"
#include "services/CtrlFirebase.h"
#include "services/CtrlStore.h"
#include "services/WeightedRandomizer.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using platform::RewardedVideos;

CtrlAdsManager::CtrlAdsManager() : alive_(std::make_shared<CtrlAdsManager*>(this)) {}

void CtrlAdsManager::InitAppodeal(bool adsConsent) {
  Debug::Log(std::string("InitAppodeal - consent:") + (adsConsent ? "True" : "False"));
  if (RewardedVideos* network = RewardedVideos::current()) {
    network->initialize({platform::BuildSettings::adAppKey(), adsConsent});
  }
}

void CtrlAdsManager::Start() {
  RewardedVideos* network = RewardedVideos::current();
  if (!network) {
    Debug::LogWarning("CtrlAdsManager: no ad network; rewarded videos are off");
    return;
  }
  network->setListener(makeListener());
}

std::shared_ptr<platform::RewardedVideoListener> CtrlAdsManager::makeListener() const {
  return std::make_shared<AdCallbackRelay>(alive_, engine::MainThreadDispatcher::current());
}

void CtrlAdsManager::OnDestroy() { alive_.reset(); }

void CtrlAdsManager::ShowRewardedVideo(const std::string& reward) {
  curReward_ = reward;
  if (isInitialized()) RewardedVideos::current()->show();
}

bool CtrlAdsManager::isInitialized() const {
  RewardedVideos* network = RewardedVideos::current();
  return network && network->isLoaded();
}

void CtrlAdsManager::GetRewardMultiplier(int score) {
  CtrlFirebase* config = CtrlFirebase::Instance();
  if (!config) return;
  rewardMultiplier = WeightedRandomizer<int>::From(config->GetMultipliers(score)).TakeOne();
}

void CtrlAdsManager::OnRewardedVideoLoaded(bool) { Debug::Log("Video loaded - CtrlAdsManager"); }

void CtrlAdsManager::OnRewardedVideoFailedToLoad() { Debug::Log("Video failed - CtrlAdsManager"); }

void CtrlAdsManager::OnRewardedVideoShowFailed() {
  Debug::Log("Video Failed - CtrlAdsManager");
  curReward_.reset();
}

void CtrlAdsManager::OnRewardedVideoShown() { Debug::Log("Video shown - CtrlAdsManager"); }

void CtrlAdsManager::OnRewardedVideoFinished(double amount, const std::string& name) {
  std::ostringstream line;
  line << "Video Finished - CtrlAdsManager - Reward: " << amount << ' ' << name;
  Debug::Log(line.str());
  if (!curReward_) return;
  const std::string reward = std::move(*curReward_);
  curReward_.reset();
  grantReward(reward);
}

void CtrlAdsManager::OnRewardedVideoClosed(bool finished) {
  Debug::Log("Video closed - CtrlAdsManager");
  if (!finished) curReward_.reset();
}

void CtrlAdsManager::OnRewardedVideoExpired() { Debug::Log("Video Expired - CtrlAdsManager"); }

void CtrlAdsManager::OnRewardedVideoClicked() {}

void CtrlAdsManager::grantReward(const std::string& reward) {
  if (reward == DOUBLE_COINS) {
    Debug::Log("Video shown - CtrlAdsManager - doubleCoins");
    Common::Event::EventManager::SendEvent(Events::ON_COINS_DOUBLED);
  } else if (reward == COINS_PACK) {
    Debug::Log("Video shown - CtrlAdsManager - coinsPack");
    CtrlStore::creditRipenedCoins(COINS_PACK_AMOUNT);
  }
  Common::Event::EventManager::SendEvent(Events::ON_REWARDED_VIDEO_SHOWN);
}

}  // namespace Quillmoor::Ripened
