#pragma once

#include <memory>
#include <string>

#include "engine/time/MainThreadDispatcher.h"
#include "platform/SocialLogin.h"

namespace Quillmoor::Ripened {

class CtrlSocial;

// The listener the game-services link subscribes to the social-login service. The service
// calls it on its own thread; a finished login is handed to the main thread through the
// dispatcher and reaches the link there, unless the link has gone by then (its scene was
// unloaded), in which case it is dropped. The contacts answers are the social panel's and
// are ignored here. It reads only what it was made with, so any thread may call it.
class LoginFinishedRelay final : public platform::SocialLoginListener {
 public:
  // `target` holds the link while it lives and is emptied when it goes.
  LoginFinishedRelay(std::weak_ptr<CtrlSocial*> target, std::shared_ptr<engine::MainThreadDispatcher> dispatcher);

  void onLoginFinished(const platform::SocialProfile& profile, bool autologin, const std::string& payload) override;
  void onGetContactsFinished(const platform::ContactsPage& page, const std::string& payload) override;
  void onGetContactsFailed(const std::string& message, bool fromStart, const std::string& payload) override;

 private:
  const std::weak_ptr<CtrlSocial*> target_;
  const std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace Quillmoor::Ripened
