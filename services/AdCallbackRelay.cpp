/*
 * Carries ad callbacks across threads: each override packs its arguments into a closure, and
 * deliver() queues that closure for the controller's method of the same name.
 */
#include "services/AdCallbackRelay.h"

#include <utility>

#include "engine/log/Debug.h"
#include "services/CtrlAdsManager.h"

namespace Quillmoor::Ripened {

AdCallbackRelay::AdCallbackRelay(std::weak_ptr<CtrlAdsManager*> target,
                                 std::shared_ptr<engine::MainThreadDispatcher> dispatcher)
    : target_(std::move(target)), dispatcher_(std::move(dispatcher)) {}

void AdCallbackRelay::OnRewardedVideoLoaded(bool isPrecache) {
  deliver([isPrecache](CtrlAdsManager& ads) { ads.OnRewardedVideoLoaded(isPrecache); });
}

void AdCallbackRelay::OnRewardedVideoFailedToLoad() {
  deliver([](CtrlAdsManager& ads) { ads.OnRewardedVideoFailedToLoad(); });
}

void AdCallbackRelay::OnRewardedVideoShowFailed() {
  deliver([](CtrlAdsManager& ads) { ads.OnRewardedVideoShowFailed(); });
}

void AdCallbackRelay::OnRewardedVideoShown() {
  deliver([](CtrlAdsManager& ads) { ads.OnRewardedVideoShown(); });
}

// `name` is captured by copy, because the closure runs later, when the caller's string may be
// gone.
void AdCallbackRelay::OnRewardedVideoFinished(double amount, const std::string& name) {
  deliver([amount, name](CtrlAdsManager& ads) { ads.OnRewardedVideoFinished(amount, name); });
}

void AdCallbackRelay::OnRewardedVideoClosed(bool finished) {
  deliver([finished](CtrlAdsManager& ads) { ads.OnRewardedVideoClosed(finished); });
}

void AdCallbackRelay::OnRewardedVideoExpired() {
  deliver([](CtrlAdsManager& ads) { ads.OnRewardedVideoExpired(); });
}

void AdCallbackRelay::OnRewardedVideoClicked() {
  deliver([](CtrlAdsManager& ads) { ads.OnRewardedVideoClicked(); });
}

// Without a dispatcher the call is dropped with a warning, not run on the calling thread.
void AdCallbackRelay::deliver(std::function<void(CtrlAdsManager&)> call) const {
  if (!dispatcher_) {
    engine::Debug::LogWarning("CtrlAdsManager: no main-thread dispatcher; ad callback dropped");
    return;
  }
  // The closure takes its own copy of the weak pointer instead of `this`, so it can still run
  // after the relay is destroyed.
  dispatcher_->Enqueue([target = target_, call = std::move(call)] {
    // The lock is tried when the closure runs, not when it is queued. The shared object is itself
    // a pointer, hence the double dereference.
    if (auto alive = target.lock()) call(**alive);
  });
}

}  // namespace Quillmoor::Ripened
