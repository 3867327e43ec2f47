#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NamedOperations.h"
#include "foundation/Singleton.h"
#include "platform/RewardedVideos.h"

namespace Quillmoor::Ripened {

// The rewarded videos and the reward multiplier. It talks to the bound ad network
// (platform::RewardedVideos::current()); with none bound there are no videos. The network's
// callbacks reach it on the main thread (AdCallbackRelay). A requested reward is paid once,
// when its video is shown (also if the player then closes it early), and the request ends
// there; a video that fails to show ends its request unpaid; repeated callbacks pay nothing
// more.
//
// Screens that follow the network's reports (the shop's watch button) register as followers:
// each callback reaches them on the main thread after the controller has acted on it. They
// only show what happened; the controller alone pays.
class CtrlAdsManager final : public Common::Singleton<CtrlAdsManager>, public engine::NamedOperations {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlAdsManager";

  // Reward names, as the scene's controls pass them.
  static constexpr const char* DOUBLE_COINS = "doubleCoins";
  static constexpr const char* COINS_PACK = "coinsPack";
  static constexpr int COINS_PACK_AMOUNT = 250;

  // The last drawn multiplier of the won coins; 0 until the first draw.
  int rewardMultiplier = 0;

  // Starts the network loading rewarded videos; a refusal of consent asks it for
  // non-personalised ads. Called at start-up and whenever the consent answer changes.
  static void InitAppodeal(bool adsConsent);

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  // Records the reward of this request and shows a video if one is loaded.
  void ShowRewardedVideo(const std::string& reward);
  // The player closes the playing video before its end (it has paid when it showed).
  void CloseRewardedVideo();
  // Whether a rewarded video is loaded.
  bool isInitialized() const;
  // The video playing now, if any.
  std::optional<platform::RewardedVideos::Playback> playingVideo() const;
  // Draws rewardMultiplier from the score's weight table; an empty or negative table throws
  // std::invalid_argument, and a run without the remote configuration std::runtime_error;
  // either leaves it unchanged.
  void GetRewardMultiplier(int score);

  // Main thread. A follower unfollows before it goes.
  void follow(platform::RewardedVideoListener& follower);
  void unfollow(platform::RewardedVideoListener& follower);

  // The network's callbacks, on the main thread.
  void OnRewardedVideoLoaded(bool isPrecache);
  void OnRewardedVideoFailedToLoad();
  void OnRewardedVideoShowFailed();
  void OnRewardedVideoShown();
  void OnRewardedVideoFinished(double amount, const std::string& name);
  void OnRewardedVideoClosed(bool finished);
  void OnRewardedVideoExpired();
  void OnRewardedVideoClicked();

  // The reward name of the request in progress, if any.
  const std::optional<std::string>& curReward() const { return curReward_; }

  // A listener for the network that hands its calls to this controller on the main thread.
  std::shared_ptr<platform::RewardedVideoListener> makeListener() const;

  CtrlAdsManager();
  // Registers the controller as the network's listener and starts the network again.
  void Start() override;
  void OnDestroy() override;

 private:
  void grantReward(const std::string& reward);
  template <class Call>
  void tellFollowers(Call call);

  std::optional<std::string> curReward_;
  std::vector<platform::RewardedVideoListener*> followers_;
  // Emptied when the controller goes, so that late callbacks are dropped.
  std::shared_ptr<CtrlAdsManager*> alive_;
};

}  // namespace Quillmoor::Ripened
