#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ripen::content {

// The interface of "main_scene": one screen-space canvas "Canvas" (the interface animator) with,
// in drawing order,
//
//   GameScreen         score, high score, coins, pause, the wand, the bin, the turn wheel, WandTiles
//   TutorialPanel      the tutorial picture and the hand (tutorial animator)
//   HomeScreen         title, high score, level and its bar, coins, play and settings, the
//                      achievements and leaderboard controls (GameServicesScreens)
//   LoseScreen         praise word, score, level, coins won, tiles ripened, home and restart
//   PausePopUp, SettingsPopUp, LanguagePopUp, AdsPopUp, ShopPopUp, LevelPopUp, NotificationPopUp,
//   AchievementsPopUp, LeaderboardPopUp
//   AchievementToast   (its own animator)
//
// and the CtrlUIManager (and the CtrlGameServicesViews) on "Managers" wired to all of it. Docs: docs/screens.md.
class MainSceneInterface {
 public:
  static void build(engine::World& world, engine::GameObject& managers, engine::GameObject& nextPiece);
};

}  // namespace ripen::content
