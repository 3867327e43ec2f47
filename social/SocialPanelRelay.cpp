/*
 * Carries reports of the social-login service over to the main thread. Each callback packs its
 * arguments into a closure, and deliver queues that closure with the weak handle to the panel,
 * which is tried only when the main thread runs it.
 */
#include "social/SocialPanelRelay.h"

#include <utility>

#include "engine/log/Debug.h"
#include "social/CtrlUiPanelFb.h"

namespace Quillmoor::Ripened {

SocialPanelRelay::SocialPanelRelay(std::weak_ptr<CtrlUiPanelFb*> target,
                                   std::shared_ptr<engine::MainThreadDispatcher> dispatcher)
    : target_(std::move(target)), dispatcher_(std::move(dispatcher)) {}

void SocialPanelRelay::onLoginFinished(const platform::SocialProfile& profile, bool autologin,
                                       const std::string& payload) {
  // Captured by value, because the references may be dead by the time the main thread runs the
  // call.
  deliver([profile, autologin, payload](CtrlUiPanelFb& panel) { panel.onLoginFinished(profile, autologin, payload); });
}

void SocialPanelRelay::onGetContactsFinished(const platform::ContactsPage& page, const std::string& payload) {
  deliver([page, payload](CtrlUiPanelFb& panel) { panel.onGetContactsFinished(page, payload); });
}

void SocialPanelRelay::onGetContactsFailed(const std::string& message, bool fromStart, const std::string& payload) {
  deliver([message, fromStart, payload](CtrlUiPanelFb& panel) { panel.onGetContactsFailed(message, fromStart, payload); });
}

void SocialPanelRelay::deliver(std::function<void(CtrlUiPanelFb&)> call) const {
  if (!dispatcher_) {
    engine::Debug::LogWarning("CtrlUiPanelFb: no main-thread dispatcher; social report dropped");
    return;
  }
  // Captures the handle and not this, so a queued report may outlive the relay.
  dispatcher_->Enqueue([target = target_, call = std::move(call)] {
    if (auto alive = target.lock()) call(**alive);
  });
}

}  // namespace Quillmoor::Ripened
