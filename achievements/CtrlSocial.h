#pragma once

#include <functional>
#include <memory>
#include <string>

#include "achievements/DAchievement.h"
#include "engine/core/ComponentRef.h"
#include "foundation/EventListener.h"
#include "foundation/Singleton.h"
#include "platform/GameServices.h"
#include "platform/SocialLogin.h"

namespace Quillmoor::Ripened {

class CtrlGame;
class DAchievementHub;
class GameModel;

// The link to the outside services, on "Managers" beside the game controller: the platform's
// game services (platform::GameServices::current()) and the social-login service of the social
// panel (platform::SocialLogin::current()). With neither bound, nobody is ever signed in.
//
// Game services. The controller keeps no sign-in state: it asks the service every time. The
// controls sign the player in when needed and then open the service's views; a failed sign-in
// is silent. Unlocked achievements are reported while the player is signed in, on the first
// frame, after every sign-in and as they unlock; one the service takes is marked
// googlePlaySynced and the tracks are stored once the reports in flight have been answered.
// A finished game and the leaderboard control submit the high score. The service's answers
// are handed to the main thread and dropped once the link has gone.
//
// Social login. The service is initialised once per process, on the first frame of the first
// link, even when the scene is loaded again. While the link is enabled it is subscribed to the
// service's "login finished" reports, which reach onLoginFinished on the main thread.
class CtrlSocial final : public Common::Singleton<CtrlSocial>, public Common::Event::EventListener {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlSocial";
  // The tag of the social-login log lines.
  static constexpr const char* kSocialLogTag = "Du Rodidiv Irez";

  // The high-score leaderboard, per mobile platform (GPGSIds::leaderboard_ripened_leaders).
  std::string androidLBIdScore;
  std::string iosLBIdScore;
  std::string currentScoreLeaderBoard;
  // Whether the social-login service has been initialised in this process.
  static inline bool socialLoginInitialised = false;
  // The achievement hub of "Managers", found on first use.
  engine::ComponentRef<DAchievementHub> acHub;
  // The game controller on the same object, found at creation.
  CtrlGame* game = nullptr;

  static const Common::Event::HandlerTable& classHandlers();
  const Common::Event::HandlerTable& handlers() const override { return classHandlers(); }

  // Game services.
  void authenticate(bool showLeaderBoards, bool showAchievements);
  // The leaderboard control: submits the high score and opens the leaderboard, signing in first.
  void showLeaderboards();
  // The achievements control: opens the achievements view, signing in first.
  void showAchievements();
  void syncAchievements();
  // Reports an unlocked achievement while the player is signed in. `save` stores the tracks as
  // soon as the service takes this one, instead of once every report in flight is answered.
  void reportAchievement(DAchievementPtr achievement, bool save);
  void reportScore();
  DAchievementHub* getAchievementsHub();

  // Bus handlers.
  void onGameStateChange(GameModel* model);
  void onAchievementComplete(DAchievementPtr achievement);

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
  // An answer of the game services that reaches `handle` on the main thread while the link lives.
  platform::GameServices::Answer onMainThread(std::function<void(CtrlSocial&, bool)> handle) const;
  void onAuthenticated(bool signedIn, bool showLeaderBoards, bool showAchievements);
  void onAchievementReported(const DAchievementPtr& achievement, bool taken, bool save);
  void openLeaderboard();

  // Emptied when the link goes, so that late answers and reports are dropped.
  std::shared_ptr<CtrlSocial*> alive_;
  std::shared_ptr<platform::SocialLoginListener> loginListener_;
  platform::SocialLogin* subscribedTo_ = nullptr;
  // Achievement reports not answered yet, and whether an answered one waits to be stored.
  int reportsInFlight_ = 0;
  bool syncedNotStored_ = false;
};

}  // namespace Quillmoor::Ripened
