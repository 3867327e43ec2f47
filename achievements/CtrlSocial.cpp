/*
 * Connects the game to the platform's game services and to social login. Each request asks for the
 * current service and its sign-in state anew, and its answer travels through onMainThread, which
 * queues it for the main thread and checks that this object still exists. Achievement reports
 * share a count of open answers and a flag for unsaved marks, so that a batch of reports ends in
 * one save. The social-login listener follows enabling and disabling, while the initialisation of
 * that service happens once per process.
 */
#include "achievements/CtrlSocial.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "achievements/DAchievementHub.h"
#include "achievements/GPGSIds.h"
#include "achievements/LoginFinishedRelay.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/MainThreadDispatcher.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/GameModel.h"
#include "platform/BuildSettings.h"
#include "scene/CtrlGame.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using platform::GameServices;
using platform::SocialLogin;

const Common::Event::HandlerTable& CtrlSocial::classHandlers() {
  using C = CtrlSocial;
  static const Common::Event::HandlerTable table = Common::Event::HandlerTable::For<C>()
                                                       .on("showLeaderboards", &C::showLeaderboards)
                                                       .on("showAchievements", &C::showAchievements)
                                                       .on("onGameStateChange", &C::onGameStateChange)
                                                       .on("onAchievementComplete", &C::onAchievementComplete);
  return table;
}

CtrlSocial::CtrlSocial()
    : androidLBIdScore(GPGSIds::leaderboard_ripened_leaders),
      iosLBIdScore(GPGSIds::leaderboard_ripened_leaders),
      alive_(std::make_shared<CtrlSocial*>(this)) {}

// ---- life cycle ----

void CtrlSocial::Awake() { game = gameObject().GetComponent<CtrlGame>(); }

void CtrlSocial::OnEnable() {
  // Remembered so that OnDisable unsubscribes from this very service, even if another one is
  // current by then.
  subscribedTo_ = SocialLogin::current();
  if (!subscribedTo_) return;
  // Made once and kept across enabling and disabling, so that the listener taken off is the one
  // that was put on.
  if (!loginListener_) {
    loginListener_ = std::make_shared<LoginFinishedRelay>(alive_, engine::MainThreadDispatcher::current());
  }
  subscribedTo_->subscribe(loginListener_);
}

void CtrlSocial::OnDisable() {
  if (subscribedTo_) subscribedTo_->unsubscribe(loginListener_);
  subscribedTo_ = nullptr;
}

// From here on the weak pointers held by pending answers no longer lock, so their handlers are not
// run.
void CtrlSocial::OnDestroy() { alive_.reset(); }

void CtrlSocial::Start() {
  // Initialises social login and reports earlier unlocks first; the bus events that report later
  // ones are listened to only after that.
  initialiseSocialLogin();
  syncAchievements();
  Common::Event::EventManager::StartListening(Events::ON_GAME_STATE_CHANGE, this);
  Common::Event::EventManager::StartListening(Events::ON_ACHIEVEMENT_COMPLETE, this);
}

platform::GameServices::Answer CtrlSocial::onMainThread(std::function<void(CtrlSocial&, bool)> handle) const {
  // The token and the dispatcher are captured when the request is made, so the returned callback
  // uses no member of this object and may be called from another thread or after its end.
  return [target = std::weak_ptr<CtrlSocial*>(alive_), dispatcher = engine::MainThreadDispatcher::current(),
          handle = std::move(handle)](bool answer) {
    if (!dispatcher) {
      Debug::LogWarning("CtrlSocial: no main-thread dispatcher; a game-services answer was dropped");
      return;
    }
    dispatcher->Enqueue([target, handle, answer] {
      // Checked when the queued task runs, not when it is queued, because the link may be
      // destroyed in between.
      if (auto alive = target.lock()) handle(**alive, answer);
    });
  };
}

// ---- game services ----

void CtrlSocial::authenticate(bool showLeaderBoards, bool showAchievements) {
  GameServices* services = GameServices::current();
  if (!services) return;
  services->authenticate(onMainThread([showLeaderBoards, showAchievements](CtrlSocial& link, bool signedIn) {
    link.onAuthenticated(signedIn, showLeaderBoards, showAchievements);
  }));
}

void CtrlSocial::onAuthenticated(bool signedIn, bool showLeaderBoards, bool showAchievements) {
  if (!signedIn) return;
  // Achievements unlocked while signed out are reported now, before a view is opened.
  syncAchievements();
  // The leaderboard takes precedence when both flags are set; with neither set, signing in only
  // synchronises the achievements.
  if (showLeaderBoards) {
    reportScore();
    openLeaderboard();
  } else if (GameServices* services = GameServices::current(); showAchievements && services) {
    services->showAchievementsUI();
  }
}

void CtrlSocial::showLeaderboards() {
  const GameServices* services = GameServices::current();
  if (services && services->isAuthenticated()) {
    // The score is submitted before the view opens, so the request for it goes out ahead of the
    // one that shows the list.
    reportScore();
    openLeaderboard();
  } else {
    // The flags carry the player's wish through the sign-in: onAuthenticated opens the leaderboard
    // once it succeeds.
    authenticate(true, false);
  }
}

void CtrlSocial::openLeaderboard() {
  if (GameServices* services = GameServices::current()) services->showLeaderboardUI(androidLBIdScore);
}

void CtrlSocial::showAchievements() {
  GameServices* services = GameServices::current();
  const bool signedIn = services && services->isAuthenticated();
  Debug::Log(std::string("CtrlSocial - showAchievements - authenticated: ") + (signedIn ? "True" : "False"));
  if (signedIn) {
    // No null check is needed here, since signedIn is true only when a service exists.
    services->showAchievementsUI();
  } else {
    authenticate(false, true);
  }
}

void CtrlSocial::syncAchievements() {
  const GameServices* services = GameServices::current();
  if (!services || !services->isAuthenticated()) return;
  DAchievementHub* hub = getAchievementsHub();
  if (!hub) return;
  for (const DAchievementPtr& achievement : hub->getAchievementsNotSyncedWithCloud()) {
    Debug::Log("CtrlSocial - syncAchievements - achievement:" + achievement->description);
    // Passes false for save, so the answers of this loop are stored together and not one by one.
    reportAchievement(achievement, false);
  }
  hub->saveAchievements();
}

DAchievementHub* CtrlSocial::getAchievementsHub() {
  // The scene is searched by name only while the reference yields nothing; a failed search leaves
  // it null, so the next call tries again.
  if (DAchievementHub* cached = acHub.get()) return cached;
  engine::GameObject* managers = engine::GameObject::Find(CtrlGame::kManagersName);
  acHub = managers ? managers->GetComponent<DAchievementHub>() : nullptr;
  return acHub.get();
}

void CtrlSocial::reportAchievement(DAchievementPtr achievement, bool save) {
  if (!achievement) return;
  Debug::Log("reportAchievement: - " + achievement->googlePlayID.value_or(""));
  GameServices* services = GameServices::current();
  // An achievement without an id is never sent, which is why onAchievementReported can read the id
  // without checking it.
  if (!achievement->googlePlayID || !services || !services->isAuthenticated()) return;
  // Raised before the call, so that an answer arriving at once already finds its report counted.
  ++reportsInFlight_;
  services->reportAchievement(*achievement->googlePlayID,
                              onMainThread([achievement, save](CtrlSocial& link, bool taken) {
                                link.onAchievementReported(achievement, taken, save);
                              }));
}

void CtrlSocial::onAchievementReported(const DAchievementPtr& achievement, bool taken, bool save) {
  --reportsInFlight_;
  if (taken) {
    achievement->googlePlaySynced = true;
    // Stays set until a save, so a later refusal does not lose the marks of earlier reports.
    syncedNotStored_ = true;
  } else {
    Debug::LogWarning("CtrlSocial: the game services did not take the achievement " + *achievement->googlePlayID +
                      "; it is reported again at the next sync");
  }
  // Saves only when something new was taken, and without save only after the last open answer.
  // With three reports, the answers leave 2, 1 and 0 open: the first two return here and the third
  // stores all marks, even if that one was refused.
  if (!syncedNotStored_ || (!save && reportsInFlight_ > 0)) return;
  if (DAchievementHub* hub = getAchievementsHub()) hub->saveAchievements();
  syncedNotStored_ = false;
}

void CtrlSocial::reportScore() {
  GameServices* services = GameServices::current();
  // The model and its state may not exist yet when a control is used, so each pointer is tested
  // before the next is followed.
  if (!services || !services->isAuthenticated() || !game || !game->model || !game->model->state) return;
  const std::int32_t highScore = game->model->state->highScore;
  // Nothing is scored before the first game.
  if (highScore <= 0) return;
  // The score is captured by value, so the warning names the number that was submitted even if the
  // high score has risen since.
  services->reportScore(highScore, androidLBIdScore, onMainThread([highScore](CtrlSocial&, bool taken) {
                          if (!taken) {
                            Debug::LogWarning("CtrlSocial: the game services did not take the high score " +
                                              std::to_string(highScore));
                          }
                        }));
}

void CtrlSocial::onGameStateChange(GameModel* model) {
  if (model && model->status == GameModelStatus::FINISHED) reportScore();
}

void CtrlSocial::onAchievementComplete(DAchievementPtr achievement) { reportAchievement(std::move(achievement), false); }

// ---- social login ----

void CtrlSocial::initialiseSocialLogin() {
  // The flag is static and outlives this object, so a link created by a scene reload does not
  // initialise the service again. It is set only after initialize has been called, so a missing
  // service leaves room for a later attempt.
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
  // Only the id goes into the logged object. Dumping with the replace handler substitutes invalid
  // UTF-8 in it, where the default handler would throw.
  const nlohmann::json named{{"id", profile.id}};
  Debug::Log(std::string(kSocialLogTag) + ": login finished with profile: " +
             named.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace Quillmoor::Ripened
