#pragma once

#include <memory>
#include <string>

#include "foundation/EventListener.h"
#include "foundation/Singleton.h"
#include "platform/SocialLogin.h"

namespace Quillmoor::Ripened {

class CtrlGame;

// The link to the outside social services, on "Managers" beside the game controller. Its
// social-login half serves the social panel: logging in and out, the user name and the like
// flow of the studio's page, all through the bound service (platform::SocialLogin::current());
// with none bound the player is simply never logged in.
//
// The service is initialised once per process, on the first frame of the first link, even
// when the scene is loaded again. While the link is enabled it is subscribed to the service's
// "login finished" reports, which reach onLoginFinished on the main thread.
class CtrlSocial final : public Common::Singleton<CtrlSocial>, public Common::Event::EventListener {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlSocial";
  // The tag of the social-login log lines.
  static constexpr const char* kSocialLogTag = "Du Rodidiv Irez";

  // Whether the social-login service has been initialised in this process.
  static inline bool socialLoginInitialised = false;

  // The game controller on the same object, found at creation.
  CtrlGame* game = nullptr;

  static const Common::Event::HandlerTable& classHandlers();
  const Common::Event::HandlerTable& handlers() const override { return classHandlers(); }

  // Social login, for the social panel.
  void fbLogin();
  bool isFBLoggedIn() const;
  void fbLogout();
  // The stored profile's user name; empty when nobody is logged in.
  std::string getFbUserName() const;
  // Opens the like flow for the studio's page (RIPEN_FACEBOOK_PAGE_ID).
  void fbLikeQuillmoorPage();
  // The service's "login finished" report, on the main thread.
  void onLoginFinished(const platform::SocialProfile& profile, bool autologin, const std::string& payload);

  CtrlSocial();
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void initialiseSocialLogin();

  // Emptied when the link goes, so that late reports are dropped.
  std::shared_ptr<CtrlSocial*> alive_;
  std::shared_ptr<platform::SocialLoginListener> loginListener_;
  platform::SocialLogin* subscribedTo_ = nullptr;
};

}  // namespace Quillmoor::Ripened
