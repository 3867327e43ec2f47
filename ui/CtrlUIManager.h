#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "achievements/DAchievement.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Vector.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/GameSettings.h"
#include "model/GameBoard.h"
#include "model/GameModel.h"
#include "model/GameMove.h"
#include "engine/time/Routine.h"
#include "engine/time/Routines.h"
#include "engine/tween/Tween.h"
#include "platform/RewardedVideos.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

class CtrlGame;
class CtrlSoundManager;
class CtrlStore;

// The interface of the play scene, on "Managers" beside CtrlGame and CtrlStore: the home, game
// and lose screens, the popups, the figures on them, the score counter, the turn of the next
// piece, the tutorial overlay, the two power-ups and the hints.
//
// Screens are panels switched on and off. A popup is a bool of `uiAnimator` (one popup layer
// each) and a hint a trigger of it; the controller only sets them. Its operations are split by
// concern over several files:
//   CtrlUIManager.cpp         creation, first frame, bus handlers, InitUi, the score counter
//   CtrlUIManagerScreens.cpp  home, game and lose screens, the back key
//   CtrlUIManagerPopups.cpp   pause, settings, language, consent, shop, the studio's pages
//   CtrlUIManagerPiece.cpp    the next piece's turn and the tutorial overlay
//   CtrlUIManagerPanels.cpp   the magic wand, the recycle bin, the hints, the achievement toast
//   CtrlUIManagerEndOfGame.cpp  the lose and coins popups, the video offers, the watch button
//   CtrlUIManagerDesktop.cpp  the quit question and the list of keys, the pause on focus loss
//
// It follows the rewarded-video reports of the ads controller (CtrlAdsManager) to show the
// shop's watch button while a video is loaded; the ads controller alone pays the rewards.
class CtrlUIManager : public engine::Component,
                      public engine::NamedOperations,
                      public platform::RewardedVideoListener {
 public:
  // The score counter runs this many seconds per point.
  static constexpr float kScoreSecondsPerPoint = 0.02f;
  static constexpr float kEmptyBarSliver = 0.065f;
  static constexpr double kEmptyBarThreshold = 0.065;
  // The popups the back key closes, in the order it looks at them.
  static constexpr std::array<std::string_view, 15> kPopups{
      "quitPopUp",         "keysPopUp",        "statisticsPopUp",
      "achievementsPopUp", "leaderboardPopUp", "notificationPopUp", "levelPopUp",   "adsPopUp",  "languagePopUp",
      "settingsPopUp",     "shopPopUp",        "coinsPopUp",        "losePopUp",    "restartPopUp", "pausePopUp"};

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Awake() override;
  void Start() override;
  // Acts on a coins-doubled report of the last frame.
  void Update() override;
  void OnDestroy() override;
  // The app going to the background (a phone's home button, the window losing its focus)
  // pauses a game in progress: the pause popup opens over it.
  void OnApplicationPause(bool paused) override;

  // Screens.
  void startGame();
  void startScreen();
  void onReset();
  // The restart control over a game in progress: a game with points asks first (the restart
  // popup, whose restart control is onReset); any other restarts at once.
  void askRestart();
  // The restart popup's "keep playing": back to the game as it was.
  void closeRestartPopUp();
  void showLoseScreen(bool fromDoubleCoins);

  // The end of a game: the full board stays in view until its last merges have played and then
  // `finalBoardSeconds` more; then the lose popup with its offer when a video is loaded and the
  // game won coins to multiply, else the lose screen.
  static constexpr float kLoseCountSeconds = 1.2f;
  static constexpr float kCoinsCountSeconds = 1.6f;
  void showLosePopUp();
  void proposeDoubleCoins();
  void closeLosePopUp(bool shouldShowLoseScreen);
  void showCoinsPopUp();
  void hideCoinsPopUp();
  void onCoinsDoubled();

  // The shop's watch button, changed on the main thread.
  void ShowWatchAdButton();
  void HideWatchAdButton();
  engine::Routine SetWatchButtonStateOnMainThread(bool toTrue);

  // The ads controller's reports, on the main thread.
  void OnRewardedVideoLoaded(bool isPrecache) override;
  void OnRewardedVideoFailedToLoad() override;
  void OnRewardedVideoShowFailed() override;
  void OnRewardedVideoShown() override;
  void OnRewardedVideoFinished(double amount, const std::string& name) override;
  void OnRewardedVideoClosed(bool finished) override;
  void OnRewardedVideoExpired() override;
  void OnRewardedVideoClicked() override;
  // The back key: closes the social panel or the popup that is open (true), or leaves it to
  // the caller (false).
  bool closeOpenPopUp();

  // The desktop's popups: the question before quitting (Escape on the home screen) and the
  // list of keys (F1, a second press closes it).
  void askQuit();
  void closeQuitPopUp();
  void quitGame();
  void toggleKeysPopUp();
  void closeKeysPopUp();
  // Whether the keys of play (arrows, Space, Enter, ...) belong to the game: the game screen
  // without a popup over it (a hint aside, which the power-up keys reach through).
  bool playKeysLive() const;

  // Popups and settings.
  void pause();
  void showSettingsPopUp();
  void showLanguagesPopUp();
  // The language popup's own close control: back to the settings popup beneath it.
  void closeLanguagesPopUp();
  void showAdsPopUp();
  void closeAdsPopUp(bool consent);
  void showShopPopUp();
  void closePopUp();
  void ToggleSound(bool enable);
  void ToggleNotifications(bool enable);
  void ToggleTakeBack(bool enable);
  // The pause popup's offer: takes back the last drop and goes back to the game.
  void takeBack();
  // The score and high score of a game whose last drop was taken back, at once.
  void showTakenBackScore();
  void ChangeLang(std::string lang);
  void openTwitter();
  void openFacebook();
  void openPrivacyPolicy();
  void openContactPage();

  void InitUi();

  // The daily game: the home screen's button and the line under it (today's best and the days
  // in a row), and the lose screen's control that copies the result to share.
  void startDailyGame();
  void copyDailyResult();
  void showDailyStatus();
  static float getScoreAnimTime(float newScore, float oldScore);
  // The fill of a level bar for a level progress: an empty bar keeps a sliver.
  static float levelBarFill(float levelProgress);
  bool isPopUpOpen(std::string_view parameter) const;

  // Bus handlers.
  void onDragStart(engine::GameObject* dragged, engine::Vector3 position);
  void onDragStop(engine::GameObject* dragged, engine::Vector3 position);
  void onNextPiece(BoardPtr pieceBoard);
  void onRotatePiece(engine::GameObject* tapped);
  void onPiecePlaced(MovePtr move);
  void onGameStateChange(GameModel* model);
  void onCoinsChange(std::int32_t balance, std::int32_t addedAmount);
  void onMagicWandPlaced(std::int32_t x, std::int32_t y);
  void onMagicWandFailed(std::int32_t x, std::int32_t y);
  // The achievement toast with the completed achievement's description in the interface language.
  void onAchievementComplete(DAchievementPtr ac);

  // Power-ups and hints.
  void recycleBin();
  void ToggleMagicWand(bool enable);
  void deactivateMagiWandBoard();
  void onActivateMagicWand();
  void showLevelNotification();
  void showCoinsNotification();
  void showRipenedNotification();
  void showExplosionNotification();
  void hideNotification();
  // The achievement toast with its description line, in the interface language's font.
  void showAchievement(std::string description);

  // Scene fields.
  engine::GameObject* rotateWheel = nullptr;
  engine::ComponentRef<engine::Animation> rotatePieceAnimation;
  engine::ComponentRef<engine::Animator> uiAnimator;
  engine::ComponentRef<engine::Animator> recycleBinAnimator;
  engine::ComponentRef<engine::Animator> tutorialAnimator;
  engine::ComponentRef<engine::Animator> notificationAnimator;
  engine::GameObject* watchAdButton = nullptr;
  engine::ComponentRef<engine::RectTransform> shopItems;
  engine::ComponentRef<engine::Text> gameScoreGameScreen;
  engine::ComponentRef<engine::Text> gameScoreLoseScreen;
  engine::ComponentRef<TextI18N> wowWordLoseScreen;  // a random "GreatWord" in capitals
  engine::ComponentRef<engine::Text> highScoreHomeScreen;
  engine::ComponentRef<engine::Text> highScoreGameScreen;
  engine::ComponentRef<engine::Text> totalCoinsHomeScreen;
  engine::ComponentRef<engine::Text> totalCoinsGameScreen;
  engine::ComponentRef<engine::Text> totalCoinsLoseScreen;
  engine::ComponentRef<engine::Text> totalCoinsLosePopUp;
  engine::ComponentRef<engine::Text> totalCoinsCoinsPopUp;
  engine::ComponentRef<engine::Text> playerLevelHomeScreen;
  engine::ComponentRef<engine::Text> playerLevelNotificationHomeScreen;
  engine::ComponentRef<engine::Text> playerLevelLoseScreen;
  engine::ComponentRef<TextI18N> playerLevelLevelPopUp;  // "LevelUpText", formatted
  engine::ComponentRef<engine::Text> wonCoinsLevelPopUp;
  engine::ComponentRef<engine::Text> mergeCounterLoseScreen;
  engine::ComponentRef<engine::Text> recycleBinPrice;
  engine::ComponentRef<engine::Text> magicWandPrice;
  // The same prices in the shop popup's item list.
  engine::ComponentRef<engine::Text> recycleBinShopPrice;
  engine::ComponentRef<engine::Text> magicWandShopPrice;
  engine::ComponentRef<engine::Text> coinsNotificationLoseScreen;
  engine::ComponentRef<engine::Text> ripenedNotificationLoseScreen;
  engine::ComponentRef<engine::Text> achievementTitle;
  engine::ComponentRef<engine::Text> achievementDescription;
  engine::ComponentRef<TextI18N> titleLosePopUp;  // "EarnText", then "LoseText" with the extra coins
  engine::ComponentRef<engine::Text> losePopUpMultiplier;
  engine::ComponentRef<engine::Image> nextLevelStartScreen;
  engine::ComponentRef<engine::Image> nextLevelNotificationStartScreen;
  engine::ComponentRef<engine::Image> nextLevelLoseScreen;
  engine::ComponentRef<engine::Image> tutorialScreen;
  engine::ComponentRef<engine::Toggle> soundSettingToggle;
  engine::ComponentRef<engine::Toggle> soundPauseToggle;
  engine::ComponentRef<engine::Toggle> magicWandToggle;
  engine::ComponentRef<engine::Toggle> notificationSettingToggle;
  engine::ComponentRef<engine::Toggle> takeBackSettingToggle;
  // The pause popup's offer to take back the last drop, there while one can be.
  engine::GameObject* takeBackPauseButton = nullptr;
  engine::GameObject* homeScreenPanel = nullptr;
  engine::GameObject* gameScreenPanel = nullptr;
  engine::GameObject* loseScreenPanel = nullptr;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* levelNotification = nullptr;
  engine::GameObject* coinsNotification = nullptr;
  engine::GameObject* ripenedNotification = nullptr;
  engine::GameObject* recycleBinNotification = nullptr;
  engine::GameObject* magicWandNotification = nullptr;
  std::shared_ptr<const engine::Picture> tut01;
  std::shared_ptr<const engine::Picture> tut02;
  std::shared_ptr<const engine::Picture> tut03;
  engine::GameObject* tutorialHand = nullptr;
  engine::GameObject* wandTiles = nullptr;
  // The end of a game: the lose popup's offer control, the marks of a new high score on the lose
  // popup and the lose screen, the game screen's line that says the board is full, and how long
  // the full board stays in view.
  engine::GameObject* offerButtonLosePopUp = nullptr;
  engine::GameObject* newHighScoreLosePopUp = nullptr;
  engine::GameObject* newHighScoreLoseScreen = nullptr;
  engine::GameObject* boardFullGameScreen = nullptr;
  float finalBoardSeconds = 0;
  // The size of `shopItems` with the watch button shown and without it.
  engine::Vector2 shopItemsWithWatch{700, 1050};
  engine::Vector2 shopItemsWithoutWatch{700, 920};
  // The daily game's line on the home screen and the lose screen's share control with its label.
  engine::ComponentRef<TextI18N> dailyStatusHomeScreen;  // "DailyStatus" with today's best and the days in a row
  engine::GameObject* dailyShareButton = nullptr;
  engine::ComponentRef<TextI18N> dailyShareLabel;  // "DailyShare", then "DailyShared"

  // Set by the controller.
  CtrlGame* gameManager = nullptr;
  CtrlStore* storeManager = nullptr;
  std::int32_t startLevel = 0;
  // `state.highScore` when the current game started: a score above it is a new high score.
  std::int32_t startHighScore = 0;
  bool coinsDouble = false;
  std::int32_t pieceAngle = -1;
  std::array<std::string, 4> rotateAnims{"rotateNextPiece90", "rotateNextPiece180", "rotateNextPiece270",
                                         "rotateNextPiece0"};
  // The same turns of a piece held over the board, which turns where it is held.
  std::array<std::string, 4> heldRotateAnims{"rotateHeldPiece90", "rotateHeldPiece180", "rotateHeldPiece270",
                                             "rotateHeldPiece0"};

 private:
  void registerOnBus();
  void showPausePopUp();
  void showPrices();
  void setPopUp(std::string_view parameter, bool shown);
  void setTrigger(engine::ComponentRef<engine::Animator>& animator, std::string_view trigger);
  void handleTutorialUI();
  bool tutorialRunning() const;
  void openHint(std::string_view trigger, bool InGameNotifications::*flag, engine::GameObject* marker);
  bool takeFirstTimeFlag(bool InGameNotifications::*flag, engine::GameObject* marker);
  void showWandBoard();
  void showNextPiece(bool shown);
  // Keeps the reminder setting and has the game follow it at once.
  void setNotifications(bool enable);
  void openPage(const std::string& address);
  void playUiSound(void (CtrlSoundManager::*play)());
  void countScoreTo(float end);
  void holdFinalBoard();
  void endFinalBoard();
  engine::Routine showFinalBoard();
  void endOfGame();
  bool beatsHighScore() const;
  // The lose popup's offer is there while a video is loaded; without one it goes away.
  void followOffer();
  std::shared_ptr<engine::Tween> countCoins(engine::ComponentRef<engine::Text>& label, float from, float to,
                                            float seconds);
  void followRewardedVideos();
  std::int32_t shownScore() const;
  GameModel* model() const;
  GameSettings* settings() const;

  std::shared_ptr<engine::Tween> losePopUpCount_;
  std::shared_ptr<engine::Tween> coinsPopUpCount_;
  engine::Routines::Id finalBoard_ = 0;
  bool offerProposed_ = false;
};

}  // namespace Quillmoor::Ripened
