#include "achievements/CtrlSocial.h"

#include <nlohmann/json.hpp>

#include "achievements/LoginFinishedRelay.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/MainThreadDispatcher.h"
#include "platform/BuildSettings.h"
#include "scene/CtrlGame.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using platform::SocialLogin;

const Common::Event::HandlerTable& CtrlSocial::classHandlers() {
  static const Common::Event::HandlerTable table = Common::Event::HandlerTable::For<CtrlSocial>();
  return table;
}

CtrlSocial::CtrlSocial() : alive_(std::make_shared<CtrlSocial*>(this)) {}

void CtrlSocial::Awake() { game = gameObject().GetComponent<CtrlGame>(); }

void CtrlSocial::OnEnable() {
  subscribedTo_ = SocialLogin::current();
  if (!subscribedTo_) return;
  if (!loginListener_) {
    loginListener_ = std::make_shared<LoginFinishedRelay>(alive_, engine::MainThreadDispatcher::current());
  }
  subscribedTo_->subscribe(loginListener_);
}

void CtrlSocial::OnDisable() {
  if (subscribedTo_) subscribedTo_->unsubscribe(loginListener_);
  subscribedTo_ = nullptr;
}

void CtrlSocial::OnDestroy() { alive_.reset(); }

void CtrlSocial::Start() { initialiseSocialLogin(); }

void CtrlSocial::initialiseSocialLogin() {
  if (socialLoginInitialised) return;
  SocialLogin* service = SocialLogin::current();
  if (!service) {
    Debug::LogWarning("CtrlSocial: no social-login service; social login is off");
    return;
  }
  service->initialize();
  socialLoginInitialised = true;
}

void CtrlSocial::fbLogin() {
  if (SocialLogin* service = SocialLogin::current()) service->logIn("");
}

bool CtrlSocial::isFBLoggedIn() const {
  const SocialLogin* service = SocialLogin::current();
  return service && service->isLoggedIn();
}

void CtrlSocial::fbLogout() {
  if (SocialLogin* service = SocialLogin::current()) service->logOut();
}

std::string CtrlSocial::getFbUserName() const {
  const SocialLogin* service = SocialLogin::current();
  if (!service) return {};
  const auto profile = service->storedProfile();
  return profile ? profile->userName : std::string();
}

void CtrlSocial::fbLikeQuillmoorPage() {
  if (SocialLogin* service = SocialLogin::current()) service->like(platform::BuildSettings::facebookPageId());
}

// The profile is named by its id alone: the rest of it is the player's own.
void CtrlSocial::onLoginFinished(const platform::SocialProfile& profile, bool, const std::string&) {
  const nlohmann::json named{{"id", profile.id}};
  Debug::Log(std::string(kSocialLogTag) + ": login finished with profile: " +
             named.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace Quillmoor::Ripened
