#include "services/CtrlAdsManager.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/BuildSettings.h"
#include "scene/CtrlGame.h"
#include "services/AdCallbackRelay.h"
#include "services/CtrlFirebase.h"
#include "services/CtrlStore.h"
#include "services/WeightedRandomizer.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using platform::RewardedVideos;

// The shared pointer holds the controller's address and does not own the controller. Relays keep
// weak pointers to it, so resetting this one owner is enough to cut them all off.
CtrlAdsManager::CtrlAdsManager() : alive_(std::make_shared<CtrlAdsManager*>(this)) {}

const engine::HandlerTable& CtrlAdsManager::classHandlers() {
  using C = CtrlAdsManager;
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("ShowRewardedVideo", &C::ShowRewardedVideo)
                                                .on("CloseRewardedVideo", &C::CloseRewardedVideo);
  return table;
}

// Static, so consent can be passed on before a controller exists. Without a bound network only the
// log line is written.
void CtrlAdsManager::InitAppodeal(bool adsConsent) {
  Debug::Log(std::string("InitAppodeal - consent:") + (adsConsent ? "True" : "False"));
  if (RewardedVideos* network = RewardedVideos::current()) {
    network->initialize({platform::BuildSettings::adAppKey(), adsConsent});
  }
}

// Whatever the stored consent answer, the network is started here; the answer only decides
// whether it may serve personalised ads (only a stored 1, or none yet, allows them). The
// listener comes first, so that no load is reported to nobody.
void CtrlAdsManager::Start() {
  RewardedVideos* network = RewardedVideos::current();
  if (!network) {
    Debug::LogWarning("CtrlAdsManager: no ad network; rewarded videos are off");
    return;
  }
  network->setListener(makeListener());
  const bool personalised = engine::PlayerPrefs::GetInt(CtrlGame::ADS_CONSENT_KEY, 1) == 1;
  network->initialize({platform::BuildSettings::adAppKey(), personalised});
}

// Each call makes a new relay, tied to the same life marker and to the dispatcher that is current
// at that moment.
std::shared_ptr<platform::RewardedVideoListener> CtrlAdsManager::makeListener() const {
  return std::make_shared<AdCallbackRelay>(alive_, engine::MainThreadDispatcher::current());
}

void CtrlAdsManager::OnDestroy() {
  // From here on, callbacks still waiting in the dispatcher fail to lock their weak pointer and do
  // nothing.
  alive_.reset();
  followers_.clear();
}

void CtrlAdsManager::ShowRewardedVideo(const std::string& reward) {
  // Stored before show(), so that the callbacks of this video find the reward. A new request
  // replaces the name of an earlier one.
  curReward_ = reward;
  if (isInitialized()) RewardedVideos::current()->show();
}

void CtrlAdsManager::CloseRewardedVideo() {
  if (RewardedVideos* network = RewardedVideos::current()) network->closeEarly();
}

bool CtrlAdsManager::isInitialized() const {
  RewardedVideos* network = RewardedVideos::current();
  // The null check comes first, so having no network counts as having no video loaded.
  return network && network->isLoaded();
}

std::optional<RewardedVideos::Playback> CtrlAdsManager::playingVideo() const {
  RewardedVideos* network = RewardedVideos::current();
  return network ? network->playing() : std::nullopt;
}

void CtrlAdsManager::GetRewardMultiplier(int score) {
  CtrlFirebase* config = CtrlFirebase::Instance();
  if (!config) throw std::runtime_error("CtrlAdsManager: no remote configuration to draw the multiplier from");
  // The assignment comes last, so a throw while building or drawing keeps the old multiplier. With
  // the built-in configuration a score of 700 lies between 500 and 1000, so 2, 3 and 4 are drawn
  // with weights 25, 25 and 50.
  rewardMultiplier = WeightedRandomizer<int>::From(config->GetMultipliers(score)).TakeOne();
}

void CtrlAdsManager::follow(platform::RewardedVideoListener& follower) {
  // Followers are compared by address and held without ownership. Following twice has no further
  // effect, so one callback reaches a follower once.
  if (std::find(followers_.begin(), followers_.end(), &follower) == followers_.end()) followers_.push_back(&follower);
}

void CtrlAdsManager::unfollow(platform::RewardedVideoListener& follower) { std::erase(followers_, &follower); }

// A copy: a follower may unfollow while it is told.
template <class Call>
void CtrlAdsManager::tellFollowers(Call call) {
  // Changing followers_ during the loop would invalidate its iterators. A follower added during
  // the round first hears the next callback.
  const std::vector<platform::RewardedVideoListener*> told = followers_;
  for (platform::RewardedVideoListener* follower : told) call(*follower);
}

void CtrlAdsManager::OnRewardedVideoLoaded(bool isPrecache) {
  Debug::Log("Video loaded - CtrlAdsManager");
  tellFollowers([isPrecache](platform::RewardedVideoListener& f) { f.OnRewardedVideoLoaded(isPrecache); });
}

void CtrlAdsManager::OnRewardedVideoFailedToLoad() {
  Debug::Log("Video failed - CtrlAdsManager");
  tellFollowers([](platform::RewardedVideoListener& f) { f.OnRewardedVideoFailedToLoad(); });
}

void CtrlAdsManager::OnRewardedVideoShowFailed() {
  Debug::Log("Video Failed - CtrlAdsManager");
  // The request ends before the followers are told, so curReward() is already empty when they
  // look.
  curReward_.reset();
  tellFollowers([](platform::RewardedVideoListener& f) { f.OnRewardedVideoShowFailed(); });
}

// The reward is the request's, paid as the video shows and only once: the request ends here.
void CtrlAdsManager::OnRewardedVideoShown() {
  Debug::Log("Video shown - CtrlAdsManager");
  if (curReward_) {
    const std::string reward = std::move(*curReward_);
    curReward_.reset();
    grantReward(reward);
  }
  tellFollowers([](platform::RewardedVideoListener& f) { f.OnRewardedVideoShown(); });
}

void CtrlAdsManager::OnRewardedVideoFinished(double amount, const std::string& name) {
  std::ostringstream line;
  line << "Video Finished - CtrlAdsManager - Reward: " << amount << ' ' << name;
  Debug::Log(line.str());
  tellFollowers([amount, &name](platform::RewardedVideoListener& f) { f.OnRewardedVideoFinished(amount, name); });
}

void CtrlAdsManager::OnRewardedVideoClosed(bool finished) {
  Debug::Log("Video closed - CtrlAdsManager");
  tellFollowers([finished](platform::RewardedVideoListener& f) { f.OnRewardedVideoClosed(finished); });
}

void CtrlAdsManager::OnRewardedVideoExpired() {
  Debug::Log("Video Expired - CtrlAdsManager");
  tellFollowers([](platform::RewardedVideoListener& f) { f.OnRewardedVideoExpired(); });
}

void CtrlAdsManager::OnRewardedVideoClicked() {
  tellFollowers([](platform::RewardedVideoListener& f) { f.OnRewardedVideoClicked(); });
}

// A name that matches neither reward changes no coins, but ON_REWARDED_VIDEO_SHOWN is sent for it
// as well.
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
