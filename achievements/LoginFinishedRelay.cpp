/*
 * Carries a finished login from the service's thread to the main thread as a queued closure, and
 * answers the contacts callbacks with nothing.
 */
#include "achievements/LoginFinishedRelay.h"

#include <utility>

#include "achievements/CtrlSocial.h"
#include "engine/log/Debug.h"

namespace Quillmoor::Ripened {

LoginFinishedRelay::LoginFinishedRelay(std::weak_ptr<CtrlSocial*> target,
                                       std::shared_ptr<engine::MainThreadDispatcher> dispatcher)
    : target_(std::move(target)), dispatcher_(std::move(dispatcher)) {}

void LoginFinishedRelay::onLoginFinished(const platform::SocialProfile& profile, bool autologin,
                                         const std::string& payload) {
  if (!dispatcher_) {
    engine::Debug::LogWarning("CtrlSocial: no main-thread dispatcher; login answer dropped");
    return;
  }
  // Everything is captured by copy, because the closure may run after this call has returned and
  // its reference arguments have gone.
  dispatcher_->Enqueue([target = target_, profile, autologin, payload] {
    // The weak pointer is locked when the closure runs, not when it is queued, so a link that went
    // in between is noticed.
    if (auto alive = target.lock()) (*alive)->onLoginFinished(profile, autologin, payload);
  });
}

void LoginFinishedRelay::onGetContactsFinished(const platform::ContactsPage&, const std::string&) {}

void LoginFinishedRelay::onGetContactsFailed(const std::string&, bool, const std::string&) {}

}  // namespace Quillmoor::Ripened
