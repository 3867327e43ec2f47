#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/time/MainThreadDispatcher.h"
#include "platform/RewardedVideos.h"

namespace Quillmoor::Ripened {

class CtrlAdsManager;

// The listener the ads controller registers with the ad network. The network calls it on its
// own thread; every call is handed to the main thread through the dispatcher and reaches the
// controller there, unless the controller has gone by then (its scene was unloaded), in which
// case the call is dropped. It reads only what it was made with, so any thread may call it.
class AdCallbackRelay final : public platform::RewardedVideoListener {
 public:
  // `target` holds the controller while it lives and is emptied when it goes.
  AdCallbackRelay(std::weak_ptr<CtrlAdsManager*> target, std::shared_ptr<engine::MainThreadDispatcher> dispatcher);

  void OnRewardedVideoLoaded(bool isPrecache) override;
  void OnRewardedVideoFailedToLoad() override;
  void OnRewardedVideoShowFailed() override;
  void OnRewardedVideoShown() override;
  void OnRewardedVideoFinished(double amount, const std::string& name) override;
  void OnRewardedVideoClosed(bool finished) override;
  void OnRewardedVideoExpired() override;
  void OnRewardedVideoClicked() override;

 private:
  void deliver(std::function<void(CtrlAdsManager&)> call) const;

  const std::weak_ptr<CtrlAdsManager*> target_;
  const std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace Quillmoor::Ripened
