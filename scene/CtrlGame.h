#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Vector.h"

namespace engine {
class Engine;
}
#include "engine/media/AudioClip.h"
#include "foundation/GameSettings.h"
#include "model/GameBoard.h"
#include "model/GameMerge.h"
#include "model/GameModel.h"
#include "services/PowerupPrices.h"

namespace Quillmoor::Ripened {

class CtrlSoundManager;
class CtrlUIManager;
class PrefabBank;

// The controller of the play scene, on "Managers". It owns the rule model and the live
// settings, keeps the tile views of the board and of the next piece in step with the model,
// turns bus events into model calls, plays the merges one at a time (PlayQueuedMerges), runs
// the recycle bin and the magic wand, handles the back key and saves on pause and quit.
//
// Tile views: a tile on column x, row y is a child of `board` named "x_-y" (2_-3) at world
// position (x, -y, 0); the next piece's tiles are children of `nextPiece` named "Piece1 (1)"
// (column 0) and "Piece2 (1)" (column 1) at local (-0.5 or 0.5, -row, 0).
//
// Placing, rotating, the wand and the bin act only while a game runs (status STARTED), one
// recycle at a time, and the two power-ups only while the wallet (CtrlStore) still holds their
// price when they are charged; going home or restarting stores the progress and drops the
// playback.
class CtrlGame : public engine::Component, public engine::NamedOperations {
 public:
  static constexpr const char* kManagersName = "Managers";
  static constexpr const char* ADS_CONSENT_KEY = "adsConsent";
  static constexpr std::int32_t kLevelUpCoins = 250;

  // The coins granted for the levels gained in one game.
  static std::int32_t levelUpBonus(std::int32_t startLevel, std::int32_t endLevel);

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Called by the screens.
  void StartGame();
  void onHome();
  void onRestart();
  engine::Vector3 getPositionDependingOnRotation() const;
  // The rotation counter of an announced piece: -1 for one not turned since it was dealt, else
  // what its turns made of it (a piece resumed as the player had turned it).
  std::int32_t pieceAngleOf(const BoardPtr& pieceBoard) const;
  void onDestroyBombedPieces();
  void showExplosionNotifOnRipenedPiece(engine::GameObject& view);
  void hideExplosionNotifOnRipenedPiece();
  void InitSettings();
  void SaveSettings();
  // Taking back the last drop, while the player's setting allows it: whether the running game
  // has a drop of this turn to take back now (no piece flying to the bin), and taking it back,
  // with the views, the score and the store following. Refused with a log line otherwise.
  void followTakeBackSetting();
  bool canTakeBack() const;
  bool takeBackLastDrop();
  void InitModel();

  // The reminder. Set up with the board, and again whenever the player switches it in the
  // settings: scheduled while settings->hasNotifications holds, cancelled otherwise (and the
  // setting turned off where the player has not let reminders be shown).
  static constexpr std::int32_t kReminderId = 8352412;
  static constexpr const char* kReminderTitle = "Ripen";
  static constexpr const char* kReminderPhrase = "LocalNotification";
  void followNotificationSetting();
  void SetNotification();
  // Whole seconds from now to the reminder's time.
  std::int64_t GetTimeToNotify() const;
  // The local date and time `delay` seconds from now, "2026-12-24 18:00:00".
  std::string longToDatetime(std::int64_t delay) const;

  // Bus handlers.
  void onNextPiece(BoardPtr pieceBoard);
  void onRotatePiece(engine::GameObject* go);
  void onBeforeMerge(MergePtr gameMerge);
  void onAfterMerge(MergePtr gameMerge);
  void onBeforeBomb(std::int32_t x, std::int32_t y, std::vector<PiecePtr> pieces);
  void onAfterBomb(std::int32_t x, std::int32_t y, std::vector<PiecePtr> pieces);
  void onPlacePiece(engine::Vector2 boardPosition);
  void onPlacePieceFailed(engine::Vector2 boardPosition);
  void onChangeNextPiece();
  void onNextPieceChanged();
  void onGameStateChange(GameModel* gameModel);
  void onCoinsDoubled();
  void onAdsConsentChange(bool consent);
  void onPlaceMagicWand(std::int32_t x, std::int32_t y);
  void onMagicWandPlaced(std::int32_t x, std::int32_t y);
  void onActivateMagicWand();
  void onMagicWandFailed(std::int32_t x, std::int32_t y);
  void onMagicWandBeforePlaced(std::int32_t x, std::int32_t y);

  void PlayQueuedMerges();

  // A game runs: pieces may be placed, rotated, recycled and upgraded.
  bool isPlaying() const;
  // The next piece is flying to the bin.
  bool isRecycling() const { return recycling_; }
  // The next piece is held over the board, by a finger or by the keyboard.
  bool isPieceHeld() const;
  // No merge is queued or playing.
  bool playbackIdle() const { return mergeQueue.empty() && !merge; }
  // The board view standing for cell (x, y) (its name), or null; views on their way out
  // (destroyed at the end of this frame) do not count.
  engine::GameObject* boardView(std::int32_t x, std::int32_t y) const;
  static std::string viewName(std::int32_t x, std::int32_t y);

  // Scene fields.
  engine::ComponentRef<PrefabBank> bank;
  std::unique_ptr<GameModel> model;
  std::shared_ptr<GameSettings> settings;
  PowerupPrices powerupPrices;
  engine::GameObject* board = nullptr;
  engine::GameObject* nextPiece = nullptr;
  engine::GameObject* recycleBinThrowSpot = nullptr;
  std::deque<MergePtr> mergeQueue;
  MergePtr merge;
  engine::ComponentRef<engine::Animator> mergeReferenceAnimatorPiece;
  std::optional<std::string> levelAsset;
  std::vector<std::string> piecesToBomb;
  bool isBoardTwoPieces = false;
  int pieceAngle = -1;
  // The screens controller on the same object, found at creation; null in a scene without one.
  CtrlUIManager* ui = nullptr;
  // The player's level when the running game started.
  std::int32_t startLevel = 0;
  // The seed of the pieces (scripts and tests); a fresh one when absent.
  std::optional<std::uint32_t> seed;
  // Starts a game on the first frame (through the screens when there are any), skipping the home screen.
  bool startOnFirstFrame = false;

  // ---- replays and the daily game ----
  // Starts today's daily game (the local clock's date), dealt from the date's seed; a kept game
  // that is today's daily game continues instead, any other kept game is given up.
  void startDailyGame();
  // The date of the running or just finished daily game; empty for any other game.
  const std::string& dailyDay() const { return dailyDay_; }
  // Copies the finished daily game's share line to the platform's clipboard.
  void copyDailyResult();

 private:
  void registerOnBus();
  void InitAppodeal(bool consent);
  void buildBoardViews();
  engine::GameObject* createBoardView(std::int32_t value, std::int32_t x, std::int32_t y);
  engine::GameObject* createView(std::int32_t value, engine::GameObject& parent);
  void clearChildren(engine::GameObject* parent);
  void stopPlaybackAndRecycle();
  void returnHolder();
  void newPieceAfterRecycle();
  void startNextMerge();
  void finishMerge();
  void playBlast();
  engine::GameObject* boardViewNamed(const std::string& name) const;
  void showExplosionHint();
  void playSound(std::shared_ptr<const engine::AudioClip> CtrlSoundManager::*clip);
  void saveProgress();
  void storeTurn();
  void onBackKey(engine::Engine& running);
  void startFirstGame();
  void creditLevelUpBonus(std::int32_t endLevel);
  bool canPayForTheWand() const;
  engine::Transform& holder() const { return nextPiece->transform(); }

  // The replay of the finished game and the daily game's result.
  void keepReplay();
  void keepReplayOfTheGame();
  void followDailyStart(const GameModel& started);

  // The seed the running game was dealt from, and the daily game's date and start.
  std::uint32_t gameSeed_ = 0;
  std::string dailyDay_;
  bool dailyStarting_ = false;
  // The running game began after the tutorial, so it replays from the level's board.
  bool replayable_ = false;

  bool recycling_ = false;
  bool mergeTargetStarted_ = false;  // the playing merge's target animator was found
  bool startPending_ = false;
};

}  // namespace Quillmoor::Ripened
