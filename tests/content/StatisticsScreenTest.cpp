#include <gtest/gtest.h>

#include <string>

#include "content/InterfacePictures.h"
#include "content/ReplayScene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"
#include "tests/content/PlaySceneFixture.h"
#include "tests/support/PlayedGames.h"
#include "ui/CtrlStatisticsView.h"
#include "ui/CtrlUIManager.h"

namespace {

using Quillmoor::Ripened::CtrlStatisticsView;

constexpr const char* kButton = "Canvas/HomeScreen/StatisticsButton";
const std::string kCard = "Canvas/StatisticsPopUp/Card/";
const std::string kReplayButton = kCard + "BestGame/ReplayButton";
// A board with one cell free: the next piece placed there ends the game.
const std::string kAlmostFull = "12121\r\n21212\r\n12121\r\n21212\r\n12120\r\n";

class StatisticsScreenTest : public PlaySceneFixture {
 protected:
  bool isOpen() const { return game->ui->isPopUpOpen(CtrlStatisticsView::STATISTICS_POPUP); }
  void home() {
    game->ui->startScreen();
    frames(1);
  }
  void openStatistics() {
    click(kButton);
    frames(1);
  }
  float barFill(int bar) { return find(kCard + "LastScores/Chart/Bar" + std::to_string(bar))->GetComponent<engine::Image>()->fillAmount(); }
};

TEST_F(StatisticsScreenTest, ANewPlayerSeesNoGamesAndTheBackKeyClosesTheScreen) {
  open({true, std::nullopt, false});
  openStatistics();
  ASSERT_TRUE(isOpen());
  EXPECT_EQ(textOf(kCard + "Title"), "STATISTICS");
  EXPECT_EQ(textOf(kCard + "Figures/Games/Value"), "0");
  EXPECT_EQ(textOf(kCard + "Figures/Average/Value"), "-");
  EXPECT_EQ(textOf(kCard + "Figures/Time/Value"), "0 h 0 min");
  EXPECT_EQ(textOf(kCard + "NoGames/Text"), "No games yet. Finish a game to see your statistics here!");
  EXPECT_TRUE(shown(kCard + "NoGames"));
  EXPECT_FALSE(shown(kCard + "LastScores"));
  EXPECT_FALSE(shown(kCard + "BestGame"));

  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(isOpen());
  EXPECT_TRUE(shown("Canvas/HomeScreen")) << "the back key closed the screen, not the game";
  EXPECT_FALSE(engine_->quitRequested());
}

// A game played to its end in the scene shows on the next opening: its figures, its score as
// the chart's only (and so full) bar, and its last board.
TEST_F(StatisticsScreenTest, AFinishedGameShowsWithItsBoardAndItsBar) {
  open({true, kAlmostFull, true});
  game->model->nextBoard = piece(3);
  ASSERT_TRUE(game->model->PlayerPlacedPieceBoardOn(4, 4));
  settle();
  home();
  openStatistics();
  ASSERT_TRUE(isOpen());
  EXPECT_EQ(textOf(kCard + "Figures/Games/Value"), "1");
  EXPECT_EQ(textOf(kCard + "Figures/Moves/Value"), "1");
  EXPECT_EQ(textOf(kCard + "Figures/TakeBacks/Value"), "0");
  EXPECT_EQ(textOf(kCard + "BestGame/Score"), "0");
  EXPECT_FALSE(shown(kCard + "NoGames"));
  EXPECT_EQ(barFill(48), 0.0f) << "no score of its own";
  EXPECT_EQ(barFill(49), 0.0f) << "a score of 0 is an empty bar";
  const auto cell = [&](int x, int y) { return kCard + "BestGame/Board/Cell" + std::to_string(x) + std::to_string(y) + "/Tile"; };
  EXPECT_EQ(find(cell(0, 0))->GetComponent<engine::Image>()->sprite(), ripen::content::InterfacePictures::tile(1));
  EXPECT_EQ(find(cell(4, 4))->GetComponent<engine::Image>()->sprite(), ripen::content::InterfacePictures::tile(3));
  EXPECT_TRUE(shown(cell(4, 4)));
}

// A drop taken back in the scene makes its game, once finished, one with take-backs.
TEST_F(StatisticsScreenTest, AGameFinishedAfterATakeBackCountsAsOneWithTakeBacks) {
  open({true, std::string("12121\r\n21212\r\n12121\r\n21212\r\n12100\r\n"), true});
  game->settings->takesBackDrops = true;
  game->followTakeBackSetting();
  game->model->nextBoard = piece(3);
  ASSERT_TRUE(game->model->PlayerPlacedPieceBoardOn(3, 4));
  settle();
  ASSERT_TRUE(game->takeBackLastDrop());
  settle();
  for (const int x : {3, 4}) {
    game->model->nextBoard = piece(3);
    ASSERT_TRUE(game->model->PlayerPlacedPieceBoardOn(x, 4));
    settle();
  }
  home();
  openStatistics();
  ASSERT_TRUE(isOpen());
  EXPECT_EQ(textOf(kCard + "Figures/Games/Value"), "1");
  EXPECT_EQ(textOf(kCard + "Figures/TakeBacks/Value"), "1");
  EXPECT_EQ(textOf(kCard + "Figures/TakeBacks/Caption"), "GAMES WITH TAKE-BACKS");
}

TEST_F(StatisticsScreenTest, TheChartPutsTheNewestScoreLastScaledToTheHighest) {
  open({true, std::nullopt, false});
  Quillmoor::Ripened::PlayerStatistics statistics;
  for (const int score : {40, 10, 20}) {
    Quillmoor::Ripened::GameStats stats;
    stats.score = score;
    statistics.addGame(stats, Quillmoor::Ripened::GameBoard(5));
  }
  auto* view = engine_->world().FindObjectOfType<CtrlStatisticsView>();
  view->show(statistics);
  EXPECT_EQ(textOf(kCard + "LastScores/Top"), "40");
  EXPECT_FLOAT_EQ(barFill(46), 0.0f);
  EXPECT_FLOAT_EQ(barFill(47), 1.0f);
  EXPECT_FLOAT_EQ(barFill(48), 0.25f);
  EXPECT_FLOAT_EQ(barFill(49), 0.5f);
  EXPECT_EQ(textOf(kCard + "Figures/Median/Value"), "20");
  EXPECT_FALSE(shown(kCard + "BestGame/Board/Cell22/Tile")) << "an empty board shows no tiles";
}

// Figures kept from before replays were (or of a game begun in the tutorial) have a best game
// but no replay of it to play.
TEST_F(StatisticsScreenTest, ABestGameWithoutAKeptReplayOffersNoReplay) {
  Quillmoor::Ripened::SecurePlayerPrefs::SetObject(Quillmoor::Ripened::GameModel::LIFETIME_KEY, playedGames(3).toNrbf(),
                                                   platform::BuildSettings::statePassword());
  ASSERT_TRUE(Quillmoor::Ripened::SecurePlayerPrefs::Save());
  open({true, std::nullopt, false});
  openStatistics();
  EXPECT_TRUE(shown(kCard + "BestGame"));
  EXPECT_FALSE(shown(kReplayButton));
}

// The replay of the best game plays in the replay scene, whose back key leads to the home
// screen of a new play scene, where Play continues the game that was left for it.
TEST_F(StatisticsScreenTest, TheBestGamesReplayClosesToTheHomeScreenWithTheGameInProgressKept) {
  open({true, kAlmostFull, true});
  engine_->scenes().registerScene(ripen::content::ReplayScene::kName, &ripen::content::ReplayScene::build);
  game->model->nextBoard = piece(3);
  ASSERT_TRUE(game->model->PlayerPlacedPieceBoardOn(4, 4));
  settle();
  home();
  click("Canvas/HomeScreen/PlayButton");
  frames(1);
  ASSERT_EQ(game->model->status, Quillmoor::Ripened::GameModelStatus::STARTED);
  const std::string kept = modelRows();
  home();
  openStatistics();
  ASSERT_TRUE(shown(kReplayButton));
  EXPECT_EQ(textOf(kReplayButton + "/Text"), "Watch replay");
  click(kReplayButton);
  frames(3);
  ASSERT_EQ(engine_->scenes().activeSceneName(), ripen::content::ReplayScene::kName);
  EXPECT_EQ(textOf("Canvas/Turn"), "Turn 0 of 1");

  engine_->pressBackKey();
  frames(3);
  EXPECT_FALSE(engine_->quitRequested());
  ASSERT_EQ(engine_->scenes().activeSceneName(), ripen::content::MainScene::kName);
  game = engine_->world().FindObjectOfType<Quillmoor::Ripened::CtrlGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(shown("Canvas/HomeScreen"));
  EXPECT_FALSE(isOpen());
  click("Canvas/HomeScreen/PlayButton");
  frames(1);
  EXPECT_EQ(game->model->status, Quillmoor::Ripened::GameModelStatus::STARTED);
  EXPECT_EQ(modelRows(), kept) << "the game left for the home screen goes on";
}

}  // namespace
