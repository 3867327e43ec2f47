#pragma once

#include <memory>
#include <string>

#include "engine/time/MainThreadDispatcher.h"
#include "platform/SocialLogin.h"

namespace Quillmoor::Ripened {

class CtrlUiPanelFb;

// The listener the social panel subscribes to the social-login service. The service calls it
// on its own thread; every report is handed to the main thread through the dispatcher and
// reaches the panel there, unless the panel has gone by then, in which case it is dropped. It
// reads only what it was made with, so any thread may call it.
class SocialPanelRelay final : public platform::SocialLoginListener {
 public:
  // `target` holds the panel while it lives and is emptied when it goes.
  SocialPanelRelay(std::weak_ptr<CtrlUiPanelFb*> target, std::shared_ptr<engine::MainThreadDispatcher> dispatcher);

  void onLoginFinished(const platform::SocialProfile& profile, bool autologin, const std::string& payload) override;
  void onGetContactsFinished(const platform::ContactsPage& page, const std::string& payload) override;
  void onGetContactsFailed(const std::string& message, bool fromStart, const std::string& payload) override;

 private:
  void deliver(std::function<void(CtrlUiPanelFb&)> call) const;

  const std::weak_ptr<CtrlUiPanelFb*> target_;
  const std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace Quillmoor::Ripened
