#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "achievements/CtrlGameServicesViews.h"
#include "achievements/CtrlSocial.h"
#include "achievements/DAchievementHub.h"
#include "achievements/GPGSIds.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "platform/LocalAppServices.h"
#include "platform/LocalGameServices.h"
#include "tests/content/PlaySceneFixture.h"
#include "ui/CtrlUIManager.h"

namespace {

using Quillmoor::Ripened::CtrlGameServicesViews;
using Quillmoor::Ripened::DAchievementHub;
using Quillmoor::Ripened::DAchievementPtr;
using Quillmoor::Ripened::GPGSIds;
using platform::LocalGameServices;
using SignIn = LocalGameServices::SignIn;
using Ids = std::vector<std::string>;

constexpr const char* kAchievementsButton = "Canvas/HomeScreen/AchievementsButton";
constexpr const char* kLeaderboardButton = "Canvas/HomeScreen/LeaderboardButton";

// The play scene on its home screen with the local game services bound, answering on their
// own thread without waiting.
class GameServicesScreensTest : public PlaySceneFixture {
 protected:
  void SetUp() override { openHome(); }

  // Can be called again within a test to act as a new run. open() replaces the engine, so views
  // and hub are looked up afresh and pointers taken before the call must not be used. No game is
  // started, which leaves the home screen up.
  void openHome() {
    open({true, std::nullopt, false});
    frames(1);
    views = engine_->world().FindObjectOfType<CtrlGameServicesViews>();
    hub = engine_->world().FindObjectOfType<DAchievementHub>();
    ASSERT_NE(views, nullptr);
    ASSERT_NE(hub, nullptr);
  }

  // Lets the services answer everything asked and the main thread take the answers, twice over
  // (an answer may ask again: a sign-in reports the achievements).
  void settleServices() {
    // Each round drains before it steps a frame, because an answer waits for the main thread.
    // Whatever that frame asks in turn is answered only by the next round's drain.
    for (int i = 0; i < 3; ++i) {
      services->drain();
      frames(1);
    }
  }

  bool isOpen(const char* popup) const { return game->ui->isPopUpOpen(popup); }

  // Signs in at the services directly, without going through a control. No frame is stepped here,
  // so the caller plays one when the main thread has something to take.
  void signInNow() {
    services->authenticate([](bool) {});
    services->drain();
  }

  // The hub's achievement by its game-services id.
  DAchievementPtr achievement(const std::string& id) const {
    // Tracks may hold empty slots, which are skipped. An unknown id gives null, so callers that
    // dereference the result rely on the id being in the hub.
    for (const auto& track : hub->achievementsTracks) {
      for (const DAchievementPtr& level : track) {
        if (level && level->googlePlayID == id) return level;
      }
    }
    return nullptr;
  }

  // Bound before the scene starts, so that the remote configuration's dependency check runs on
  // services that wait for it when the test ends.
  platform::LocalAppServices appServices{""};
  platform::AppServices::Binding::Scope appServicesBound{appServices};
  std::unique_ptr<LocalGameServices> services = LocalGameServices::open(std::nullopt, {}, [](std::chrono::milliseconds) {});
  // Declared after services because it dereferences it on construction. Members are destroyed in
  // reverse order, so the binding ends before the services go.
  platform::GameServices::Binding::Scope bound{*services};
  engine::Debug::Capture log;
  CtrlGameServicesViews* views = nullptr;
  DAchievementHub* hub = nullptr;
};

// One row of the sign-in table: the state before the click, how a sign-in attempt would end, and
// whether the view must be open once everything has settled.
struct ControlCase {
  const char* name;
  bool signedInBefore;
  SignIn outcome;
  bool opens;
};

class AchievementsControl : public GameServicesScreensTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(AchievementsControl, OpensTheViewSigningInFirstAndOpensNothingWhenTheSignInFails) {
  const ControlCase& c = GetParam();
  if (c.signedInBefore) signInNow();
  // Set after any earlier sign-in, so it governs only attempts made by the click. In the
  // "signedIn" row it is Fail, and the view opening anyway shows that no second sign-in was
  // needed.
  services->setSignInOutcome(c.outcome);
  click(kAchievementsButton);
  EXPECT_TRUE(log.contains(std::string("CtrlSocial - showAchievements - authenticated: ") +
                           (c.signedInBefore ? "True" : "False")));
  // Checked before any drain or frame: a view that needs a sign-in cannot be open yet.
  EXPECT_EQ(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP), c.signedInBefore) << "at once only when signed in";
  settleServices();
  EXPECT_EQ(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP), c.opens);
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::LEADERBOARD_POPUP));
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SignIn, AchievementsControl,
                         ::testing::Values(ControlCase{"signedIn", true, SignIn::Fail, true},
                                           ControlCase{"signsIn", false, SignIn::Succeed, true},
                                           ControlCase{"signInFails", false, SignIn::Fail, false},
                                           ControlCase{"signInCancelled", false, SignIn::Cancel, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameServicesScreensTest, TheLeaderboardControlSignsInSyncsSubmitsTheHighScoreAndListsIt) {
  hub->incVal("rotate", 20);  // unlocks "Rotate lvl 1" while signed out
  game->model->state->highScore = 240;
  click(kLeaderboardButton);
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::LEADERBOARD_POPUP));
  settleServices();
  EXPECT_TRUE(isOpen(CtrlGameServicesViews::LEADERBOARD_POPUP));
  EXPECT_TRUE(log.contains("CtrlSocial - syncAchievements - achievement:Rotate piece 20 times"));
  const LocalGameServices::Snapshot kept = services->snapshot();
  // The unlock made while signed out gets here through the sync that follows the sign-in. Exactly
  // one id is expected, since 20 rotations reach the first level only.
  EXPECT_EQ(kept.achievements, Ids{GPGSIds::achievement_beginner_rotator});
  // Asserted first because at() throws when the leaderboard has no entry.
  ASSERT_EQ(kept.leaderboards.count(GPGSIds::leaderboard_ripened_leaders), 1u);
  EXPECT_EQ(kept.leaderboards.at(GPGSIds::leaderboard_ripened_leaders).size(), 1u);
  EXPECT_EQ(textOf("Canvas/LeaderboardPopUp/Card/Score0/Rank"), "1.");
  EXPECT_EQ(textOf("Canvas/LeaderboardPopUp/Card/Score0/Score"), "240");
  EXPECT_FALSE(shown("Canvas/LeaderboardPopUp/Card/Score1"));
  EXPECT_FALSE(shown("Canvas/LeaderboardPopUp/Card/NoScores"));
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP));
}

TEST_F(GameServicesScreensTest, FinishedGamesSubmitTheHighScoreOnlyWhileSignedIn) {
  game->model->state->highScore = 120;
  game->model->status = Quillmoor::Ripened::GameModelStatus::FINISHED;
  // Calls the handler directly instead of sending the event. The status stays FINISHED from here
  // on, so the later calls in the loop count as finished games too.
  game->GetComponent<Quillmoor::Ripened::CtrlSocial>()->onGameStateChange(game->model.get());
  settleServices();
  EXPECT_TRUE(services->snapshot().leaderboards.empty());
  signInNow();
  for (int highScore : {120, 310, 310}) {
    game->model->state->highScore = highScore;
    game->GetComponent<Quillmoor::Ripened::CtrlSocial>()->onGameStateChange(game->model.get());
  }
  settleServices();
  click(kLeaderboardButton);
  settleServices();
  EXPECT_EQ(textOf("Canvas/LeaderboardPopUp/Card/Score0/Score"), "310");
  EXPECT_EQ(textOf("Canvas/LeaderboardPopUp/Card/Score1/Score"), "120");
  // After signing in, 120, 310 and 310 are reported, and opening the leaderboard submits 310
  // again. The list still has two rows, so a repeated score adds none.
  EXPECT_FALSE(shown("Canvas/LeaderboardPopUp/Card/Score2"));
}

TEST_F(GameServicesScreensTest, AnAchievementUnlockedSignedOutStaysUnsyncedUntilTheNextSignInAndTheMarkIsStored) {
  hub->incVal("one", 20);
  settleServices();
  const DAchievementPtr dots = achievement(GPGSIds::achievement_dot_beginner);
  // Stops the test here if the lookup failed, as dots is dereferenced below.
  ASSERT_TRUE(dots && dots->isUnlocked);
  EXPECT_TRUE(log.contains("reportAchievement: - " + GPGSIds::achievement_dot_beginner));
  EXPECT_FALSE(dots->googlePlaySynced);
  EXPECT_EQ(hub->getAchievementsNotSyncedWithCloud().size(), 1u);
  EXPECT_TRUE(services->snapshot().achievements.empty());

  services->setSignInOutcome(SignIn::Succeed);
  click(kAchievementsButton);
  settleServices();
  EXPECT_TRUE(dots->googlePlaySynced);
  EXPECT_TRUE(hub->getAchievementsNotSyncedWithCloud().empty());
  EXPECT_EQ(services->snapshot().achievements, Ids{GPGSIds::achievement_dot_beginner});

  // Unlocked while signed in: reported at once.
  hub->incVal("two", 20);
  settleServices();
  EXPECT_TRUE(achievement(GPGSIds::achievement_line_beginner)->googlePlaySynced);

  // The marks were stored with the tracks: a new run reports nothing again.
  openHome();
  EXPECT_TRUE(hub->getAchievementsNotSyncedWithCloud().empty());
  // Looked up again because dots belongs to the previous run's hub. An empty unsynced list would
  // also fit a hub that had lost its progress, so this confirms the unlock was restored.
  EXPECT_TRUE(achievement(GPGSIds::achievement_dot_beginner)->isUnlocked);
}

TEST_F(GameServicesScreensTest, AnswersArrivingAfterTheSceneHasGoneAreDropped) {
  // Gives a sync something to report; without an unlocked achievement the empty snapshot at the
  // end would prove nothing.
  hub->incVal("one", 20);
  click(kAchievementsButton);
  services->drain();  // the answer waits for the main thread
  // The order matters: the answer is already waiting, and the object is destroyed before any frame
  // can deliver it. DestroyPending() carries the removal out now, so the next frames meet an
  // object that has gone.
  engine_->world().Destroy(*find("Managers"));
  engine_->world().DestroyPending();
  frames(2);
  services->drain();
  frames(1);
  EXPECT_FALSE(log.contains("syncAchievements"));
  EXPECT_TRUE(services->snapshot().achievements.empty()) << "the gone link reported nothing";
}

TEST_F(GameServicesScreensTest, TheAchievementsViewShowsEveryTrackAPageAtATimeAndTheBackKeyClosesIt) {
  hub->incVal("pieces", 25);
  hub->incVal("one", 25);  // the first dots level unlocks; the second counts on from 25
  signInNow();
  click(kAchievementsButton);
  frames(1);
  ASSERT_TRUE(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP));
  const std::string card = "Canvas/AchievementsPopUp/Card/";
  EXPECT_EQ(textOf(card + "Page"), "1 / 6");
  EXPECT_EQ(textOf(card + "Row0/Name"), "Ripener – level 1");
  EXPECT_EQ(textOf(card + "Row0/Description"), "Ripen 30 tiles");
  EXPECT_EQ(textOf(card + "Row0/Progress"), "25 / 30");
  EXPECT_EQ(textOf(card + "Row3/Name"), "Dots – level 1");
  EXPECT_EQ(textOf(card + "Row3/Progress"), "20 / 20");
  EXPECT_TRUE(shown(card + "Row3/UnlockedIcon"));
  EXPECT_FALSE(shown(card + "Row3/LockedIcon"));
  EXPECT_EQ(textOf(card + "Row4/Progress"), "25 / 100");
  EXPECT_FLOAT_EQ(find(card + "Row4/Bar/Fill")->GetComponent<engine::Image>()->fillAmount(), 0.25f);
  EXPECT_EQ(textOf(card + "Row5/Progress"), "25 / 1000");
  EXPECT_TRUE(shown(card + "Row5/LockedIcon"));
  EXPECT_FALSE(shown(card + "PreviousPage"));

  // Every one of the 33 is on some page, named and described by its own counter.
  std::vector<std::string> names;
  for (std::size_t page = 0; page < views->pageCount(); ++page) {
    for (int row = 0; row < 6; ++row) {
      const std::string at = card + "Row" + std::to_string(row);
      if (!shown(at)) continue;
      names.push_back(textOf(at + "/Name"));
      EXPECT_NE(textOf(at + "/Description").find(' '), std::string::npos) << at;
    }
    if (page + 1 < views->pageCount()) click(card + "NextPage");
  }
  EXPECT_EQ(names.size(), 33u);
  EXPECT_EQ(names.back(), "Wand – level 3");
  EXPECT_EQ(textOf(card + "Page"), "6 / 6");
  EXPECT_FALSE(shown(card + "NextPage"));
  EXPECT_FALSE(shown(card + "Row3"));

  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP));
  EXPECT_TRUE(shown("Canvas/HomeScreen")) << "the back key closed the view, not the game";
  EXPECT_FALSE(engine_->quitRequested());
}

TEST_F(GameServicesScreensTest, TheViewsSpeakThePlayersLanguageAndTheirCloseControlsCloseThem) {
  game->ui->ChangeLang("Greek");
  signInNow();
  click(kAchievementsButton);
  frames(1);
  EXPECT_EQ(textOf("Canvas/AchievementsPopUp/Card/Row0/Name"), "Ωριμαστής – επίπεδο 1");
  EXPECT_EQ(textOf("Canvas/AchievementsPopUp/Card/Row0/Description"), "Ωρίμασε 30 πλακίδια");
  EXPECT_EQ(textOf("Canvas/AchievementsPopUp/Card/Title"), "ΕΠΙΤΕΥΓΜΑΤΑ");
  click("Canvas/AchievementsPopUp/Card/Close");
  frames(1);
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::ACHIEVEMENTS_POPUP));

  click(kLeaderboardButton);
  settleServices();
  EXPECT_TRUE(isOpen(CtrlGameServicesViews::LEADERBOARD_POPUP));
  EXPECT_TRUE(shown("Canvas/LeaderboardPopUp/Card/NoScores")) << "nothing scored yet";
  EXPECT_FALSE(shown("Canvas/LeaderboardPopUp/Card/Score0"));
  click("Canvas/LeaderboardPopUp/Card/Close");
  frames(1);
  EXPECT_FALSE(isOpen(CtrlGameServicesViews::LEADERBOARD_POPUP));
}

}  // namespace
