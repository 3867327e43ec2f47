#include "scene/CtrlGame.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "achievements/DAchievementHub.h"
#include "engine/animation/Animation.h"
#include "engine/compat/CharConv.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/TimedCalls.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "foundation/SettingsStore.h"
#include "model/BoardDescriptionError.h"
#include "model/DailyGame.h"
#include "model/DailyRecord.h"
#include "model/ReplayRecord.h"
#include "platform/Clipboard.h"
#include "platform/DeviceLocale.h"
#include "platform/LocalClock.h"
#include "platform/NotificationPermission.h"
#include "scene/CtrlDragLocator.h"
#include "scene/CtrlPiece.h"
#include "scene/CtrlSoundManager.h"
#include "scene/LocalNotification.h"
#include "scene/PrefabBank.h"
#include "scene/ReminderTime.h"
#include "services/CtrlAdsManager.h"
#include "services/CtrlStore.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

constexpr float kFlyBackSeconds = 0.3f;
constexpr float kRecycleSeconds = 0.5f;
constexpr engine::Vector3 kTwoTileRest{0, 0, -10};
constexpr engine::Vector3 kOneTileRest{0.5f, 0, -10};
constexpr int kMaxSpeedClass = 2;
constexpr std::int32_t kQuarterTurns = 4;
constexpr float kQuarterTurnDegrees = -90;  // clockwise, as the model turns a piece
constexpr const char* kIdleState = "Idle";
constexpr engine::Color kReminderColour = engine::Color::rgb(250, 175, 64, 255);

// The slide trigger of a speed: "1", "1.5", "2" (capped at 2), written the same way whatever
// the device's language.
std::string speedTrigger(float speed) {
  const float capped = std::min(speed, static_cast<float>(kMaxSpeedClass));
  char text[16];
  // Without a precision, to_chars writes the shortest exact form, so 2.0f gives "2", and 3.0f,
  // once capped, gives the same. It adds no terminating null, hence the string ends at result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, capped);
  return std::string(text, result.ptr);
}

engine::Animator* animatorOf(engine::GameObject& view, const char* child) {
  engine::GameObject* object = view.findChild(child);
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

const engine::HandlerTable& CtrlGame::classHandlers() {
  using C = CtrlGame;
  // StartGame and onDestroyBombedPieces are in this table but not in registerOnBus, so they are
  // reached by name and not through a subscription made there.
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("StartGame", &C::StartGame)
                                                .on("onNextPiece", &C::onNextPiece)
                                                .on("onRotatePiece", &C::onRotatePiece)
                                                .on("onBeforeMerge", &C::onBeforeMerge)
                                                .on("onAfterMerge", &C::onAfterMerge)
                                                .on("onBeforeBomb", &C::onBeforeBomb)
                                                .on("onAfterBomb", &C::onAfterBomb)
                                                .on("onPlacePiece", &C::onPlacePiece)
                                                .on("onPlacePieceFailed", &C::onPlacePieceFailed)
                                                .on("onChangeNextPiece", &C::onChangeNextPiece)
                                                .on("onNextPieceChanged", &C::onNextPieceChanged)
                                                .on("onGameStateChange", &C::onGameStateChange)
                                                .on("onHome", &C::onHome)
                                                .on("onRestart", &C::onRestart)
                                                .on("onCoinsDoubled", &C::onCoinsDoubled)
                                                .on("onAdsConsentChange", &C::onAdsConsentChange)
                                                .on("onPlaceMagicWand", &C::onPlaceMagicWand)
                                                .on("onMagicWandPlaced", &C::onMagicWandPlaced)
                                                .on("onActivateMagicWand", &C::onActivateMagicWand)
                                                .on("onMagicWandFailed", &C::onMagicWandFailed)
                                                .on("onMagicWandBeforePlaced", &C::onMagicWandBeforePlaced)
                                                .on("onDestroyBombedPieces", &C::onDestroyBombedPieces);
  return table;
}

// World y grows upwards while rows count down, so cell (2, 3) is named "2_-3". boardView, the bomb
// list and the hint lookup find a tile by this text, so they depend on its form.
std::string CtrlGame::viewName(std::int32_t x, std::int32_t y) { return std::to_string(x) + "_" + std::to_string(-y); }

// ---- creation and first frame ----

void CtrlGame::Awake() {
  const std::int32_t consent = engine::PlayerPrefs::GetInt(ADS_CONSENT_KEY, 1);
  // -1 holds the ads back until ON_ADS_CONSENT_CHANGE brings an answer; a key not yet stored reads
  // as 1, which counts as consent.
  if (consent != -1) InitAppodeal(consent == 1);
  ui = gameObject().GetComponent<CtrlUIManager>();
}

void CtrlGame::InitAppodeal(bool consent) { CtrlAdsManager::InitAppodeal(consent); }

void CtrlGame::Start() {
  gameSeed_ = seed.value_or(RandomSource::freshSeed());
  model = std::make_unique<GameModel>(gameSeed_);
  InitSettings();
  InitModel();
  if (model->resumedGame()) dailyDay_ = DailyRecord::load().playing;
  replayable_ = model->state->tutorial->hasFinished;
  registerOnBus();
  startPending_ = startOnFirstFrame;
}

void CtrlGame::registerOnBus() {
  for (const std::string* event :
       {&Events::ON_NEXT_PIECE, &Events::ON_ROTATE_PIECE, &Events::ON_BEFORE_MERGE, &Events::ON_AFTER_MERGE,
        &Events::ON_BEFORE_BOMB, &Events::ON_AFTER_BOMB, &Events::ON_PLACE_PIECE, &Events::ON_PLACE_PIECE_FAILED,
        &Events::ON_CHANGE_NEXT_PIECE, &Events::ON_NEXT_PIECE_CHANGED, &Events::ON_GAME_STATE_CHANGE, &Events::ON_HOME,
        &Events::ON_RESTART, &Events::ON_COINS_DOUBLED, &Events::ON_ADS_CONSENT_CHANGE, &Events::ON_PLACE_MAGIC_WAND,
        &Events::ON_MAGIC_WAND_PLACED, &Events::ON_ACTIVATE_MAGIC_WAND, &Events::ON_MAGIC_WAND_FAILED,
        &Events::ON_MAGIC_WAND_BEFORE_PLACED}) {
    EventManager::StartListening(*event, this);
  }
}

void CtrlGame::InitSettings() {
  settings = SettingsStore::load(platform::DeviceLocale::language());
  if (CtrlSoundManager* sound = CtrlSoundManager::Instance()) sound->ToggleSounds(settings->hasSound);
  LanguageManager::Instance().LoadLanguage(settings->language);
  followTakeBackSetting();
}

void CtrlGame::followTakeBackSetting() {
  if (model) model->offerTakeBacks(settings && settings->takesBackDrops);
}

bool CtrlGame::canTakeBack() const {
  return isPlaying() && !recycling_ && settings && settings->takesBackDrops && model->canTakeBack();
}

// The merges still playing belong to the drop that goes; the board's views are built afresh and
// the model gives the piece back through onNextPiece.
bool CtrlGame::takeBackLastDrop() {
  if (!canTakeBack()) {
    engine::Debug::Log("CtrlGame: there is no drop to take back");
    return false;
  }
  stopPlaybackAndRecycle();
  model->takeBackLastDrop();
  clearChildren(board);
  buildBoardViews();
  storeTurn();
  if (ui) ui->showTakenBackScore();
  return true;
}

// The settings store logs a failure itself, with the key and the cause.
void CtrlGame::SaveSettings() {
  if (settings) SettingsStore::save(*settings);
}

void CtrlGame::InitModel() {
  followNotificationSetting();
  if (!levelAsset) {
    model->InitModel();
    return;
  }
  try {
    model->InitModel(*levelAsset);
  } catch (const BoardDescriptionError& error) {
    engine::Debug::LogError(std::string("CtrlGame: the level description is malformed, playing on an empty board: ") +
                            error.what());
    model->InitModel();
    return;
  }
  // A resumed game shows its board as it was left, the tutorial's included.
  if (model->state->tutorial->hasFinished || model->resumedGame()) buildBoardViews();
}

void CtrlGame::followNotificationSetting() {
  // A browser that has not let the page show notifications (the player is asked when switching
  // reminders on, not before) leaves them off, and the settings say so.
  if (settings && settings->hasNotifications && !platform::NotificationPermission::granted()) {
    engine::Debug::Log("Notifications: the browser has not let this page show notifications; reminders are off "
                       "until they are switched on in the settings");
    settings->hasNotifications = false;
  }
  if (settings && settings->hasNotifications) {
    SetNotification();
  } else {
    LocalNotification::CancelNotification(kReminderId);
  }
}

void CtrlGame::SetNotification() {
  const std::int64_t delay = GetTimeToNotify();
  const std::string message = LanguageManager::Instance().Get(kReminderPhrase);
  engine::Debug::Log("TimeToNotify:" + std::to_string(delay) + " - IOS Notify: " + longToDatetime(delay));
  LocalNotification::SendNotification(kReminderId, delay, kReminderTitle, message, kReminderColour, true, true, true,
                                      "");
}

std::int64_t CtrlGame::GetTimeToNotify() const {
  const std::int64_t at = ReminderTime::after(platform::LocalClock::now());
  // A span from now and not a point in time; longToDatetime therefore adds the current time back
  // before formatting.
  return at - platform::LocalClock::now();
}

std::string CtrlGame::longToDatetime(std::int64_t delay) const {
  return platform::LocalClock::format(platform::LocalClock::now() + delay);
}

void CtrlGame::buildBoardViews() {
  const GameBoard& cells = *model->board;
  for (std::int32_t x = 0; x < cells.size(); ++x) {
    for (std::int32_t y = 0; y < cells.size(); ++y) {
      const PiecePtr& tile = cells.pieces(x, y);
      if (!tile) continue;
      engine::GameObject* view = createBoardView(tile->value, x, y);
      if (view && tile->value == GamePiece::E) showExplosionNotifOnRipenedPiece(*view);
    }
  }
}

// ---- views ----

engine::GameObject* CtrlGame::createView(std::int32_t value, engine::GameObject& parent) {
  const PrefabBank* templates = bank.get();
  // Checked before the range test so that a blocker returns quietly, without the error that an
  // unknown value logs.
  if (value == GamePiece::BLOCKER) return nullptr;  // tutorial blockers have no view
  if (!templates || value < 1 || value > PrefabBank::kValues || templates->pieces[static_cast<std::size_t>(value - 1)].empty()) {
    engine::Debug::LogError("CtrlGame: no tile template for the value " + std::to_string(value));
    return nullptr;
  }
  return &engine::Instantiate(templates->pieces[static_cast<std::size_t>(value - 1)], parent);
}

engine::GameObject* CtrlGame::createBoardView(std::int32_t value, std::int32_t x, std::int32_t y) {
  if (!board) return nullptr;
  engine::GameObject* view = createView(value, *board);
  if (!view) return nullptr;
  view->transform().setPosition({static_cast<float>(x), static_cast<float>(-y), 0});
  view->setName(viewName(x, y));
  return view;
}

engine::GameObject* CtrlGame::boardView(std::int32_t x, std::int32_t y) const { return boardViewNamed(viewName(x, y)); }

engine::GameObject* CtrlGame::boardViewNamed(const std::string& name) const {
  if (!board) return nullptr;
  for (const auto& child : board->children()) {
    if (child->name() == name && !child->destroyPending()) return child.get();
  }
  return nullptr;
}

void CtrlGame::clearChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (const auto& child : parent->children()) gameObject().world().Destroy(*child);
}

// ---- every frame ----

void CtrlGame::Update() {
  // In the first Update, once every component of the scene has had its first frame and its
  // listeners are registered (the drag locator hears the first piece).
  if (std::exchange(startPending_, false)) startFirstGame();
  PlayQueuedMerges();
  engine::Engine* running = engine::Engine::current();
  if (!running || !running->backKeyDown() || !model) return;
  onBackKey(*running);
}

void CtrlGame::startFirstGame() {
  if (ui) {
    ui->startGame();
  } else {
    StartGame();
  }
}

// A playing video closes first (early, unpaid), then an open popup; a running or finished game
// goes home; anywhere else the app quits, or asks first when the back key was the keyboard's
// Escape.
void CtrlGame::onBackKey(engine::Engine& running) {
  if (CtrlAdsManager* ads = CtrlAdsManager::Instance(); ads && ads->playingVideo()) {
    ads->CloseRewardedVideo();
    return;
  }
  if (ui && ui->closeOpenPopUp()) return;
  if (model->status == GameModelStatus::STARTED || model->status == GameModelStatus::FINISHED) {
    if (ui) {
      ui->startScreen();
    } else {
      EventManager::SendEvent(Events::ON_HOME);
    }
  } else if (ui && engine::Keyboard::of(gameObject().world()).GetKeyDown("Escape")) {
    ui->askQuit();  // a desktop's Escape asks first; a device's back key quits
  } else {
    running.quit();
  }
}

void CtrlGame::OnApplicationPause(bool paused) {
  if (!paused) {
    if (model) model->resumePlayClock();
    return;
  }
  SaveSettings();
  saveProgress();
}

void CtrlGame::OnApplicationQuit() {
  SaveSettings();
  saveProgress();
}

void CtrlGame::saveProgress() {
  if (model) model->saveModel();
}

// One commit for the turn: the game in progress and the achievement tracks the turn changed. A
// turn that ended the game has had its end committed; the tracks then go on their own.
void CtrlGame::storeTurn() {
  DAchievementHub* achievements = gameObject().GetComponent<DAchievementHub>();
  if (model->status != GameModelStatus::STARTED) {
    if (achievements) achievements->saveChangedTracks();
    return;
  }
  if (achievements) achievements->stageChangedTracks();
  model->saveGameInProgress();
}

// ---- the game's course ----

bool CtrlGame::isPlaying() const { return model && model->status == GameModelStatus::STARTED && model->nextBoard; }

void CtrlGame::StartGame() {
  if (model) model->StartGame();
}

// The game in progress is stored and kept: Play continues it. Its board views are built again
// from the model, the dropped playback's included, and wait behind the home screen, as those
// of a game resumed at start-up do.
void CtrlGame::onHome() {
  if (!model) return;
  saveProgress();
  stopPlaybackAndRecycle();
  model->leaveGame();
  if (model->continuesGame()) buildBoardViews();
}

void CtrlGame::onRestart() {
  if (!model) return;
  saveProgress();
  stopPlaybackAndRecycle();
  InitModel();
  model->StartGame();
}

void CtrlGame::stopPlaybackAndRecycle() {
  mergeQueue.clear();
  merge.reset();
  mergeReferenceAnimatorPiece = {};
  mergeTargetStarted_ = false;
  piecesToBomb.clear();
  // A flight still under way would go on moving and shrinking the holder, which the next piece
  // uses again.
  if (recycling_ && nextPiece) engine::Tweens::Kill(holder());
  recycling_ = false;
}

void CtrlGame::onGameStateChange(GameModel* gameModel) {
  if (!gameModel) return;
  switch (gameModel->status) {
    case GameModelStatus::STOPPED:
    case GameModelStatus::INIT:
      clearChildren(board);
      clearChildren(nextPiece);
      break;
    case GameModelStatus::STARTED:
      startLevel = gameModel->state->level;
      followDailyStart(*gameModel);
      break;
    case GameModelStatus::FINISHED:
      keepReplay();
      clearChildren(nextPiece);
      CtrlStore::creditRipenedCoins(gameModel->stats->getWonCoins());
      creditLevelUpBonus(gameModel->state->level);
      break;
    default:
      break;
  }
}

std::int32_t CtrlGame::levelUpBonus(std::int32_t startLevel, std::int32_t endLevel) {
  return endLevel > startLevel ? (endLevel - startLevel) * kLevelUpCoins : 0;
}

void CtrlGame::creditLevelUpBonus(std::int32_t endLevel) {
  const std::int32_t bonus = levelUpBonus(startLevel, endLevel);
  if (bonus > 0 && !CtrlStore::creditRipenedCoins(bonus)) engine::Debug::LogError("CtrlGame: the level-up bonus was not credited");
}

std::int32_t CtrlGame::pieceAngleOf(const BoardPtr& pieceBoard) const {
  const std::int32_t turns = model && pieceBoard == model->nextBoard ? model->nextPieceQuarterTurns() : 0;
  return turns - 1;
}

// A piece turned before it was stored comes back as the turn clips left it: each tile on its
// cell, named after its column as dealt and turned with the piece, the holder at its rest.
void CtrlGame::onNextPiece(BoardPtr pieceBoard) {
  if (!pieceBoard || !nextPiece) return;
  pieceAngle = pieceAngleOf(pieceBoard);
  const std::int32_t turns = pieceAngle + 1;
  isBoardTwoPieces = pieceBoard->GetBoardPiecesCount() == 2;
  clearChildren(nextPiece);
  holder().localPosition = getPositionDependingOnRotation();
  holder().localScale = engine::Vector3::one();
  GameBoard dealt = *pieceBoard;
  for (std::int32_t i = turns; i % kQuarterTurns != 0; ++i) dealt.rotateBoard();
  const PiecePtr firstDealt = dealt.pieces(0, 0);
  for (std::int32_t c = 0; c < std::min<std::int32_t>(2, pieceBoard->size()); ++c) {
    for (std::int32_t r = 0; r < pieceBoard->size(); ++r) {
      const PiecePtr& tile = pieceBoard->pieces(c, r);
      if (!tile) continue;
      engine::GameObject* view = createView(tile->value, *nextPiece);
      if (!view) continue;
      view->transform().localPosition = {c == 0 ? -0.5f : 0.5f, static_cast<float>(-r), 0};
      view->transform().localRotationZ = kQuarterTurnDegrees * static_cast<float>(turns);
      view->setName(tile == firstDealt ? "Piece1 (1)" : "Piece2 (1)");
    }
  }
}

void CtrlGame::onNextPieceChanged() { onNextPiece(model->nextBoard); }

void CtrlGame::onPlacePiece(engine::Vector2 boardPosition) {
  if (!isPlaying() || recycling_) {
    if (!recycling_) returnHolder();
    return;
  }
  const BoardPtr pieceBoard = model->nextBoard;
  const auto x = static_cast<std::int32_t>(boardPosition.x);
  const auto y = static_cast<std::int32_t>(boardPosition.y);
  if (!model->isValidMove(x, y)) {
    onPlacePieceFailed(boardPosition);
    return;
  }
  for (std::int32_t i = 0; i < pieceBoard->size(); ++i) {
    for (std::int32_t j = 0; j < pieceBoard->size(); ++j) {
      const PiecePtr& tile = pieceBoard->pieces(i, j);
      if (!tile) continue;
      // A dealt "E" carries its hint on the board like every other one.
      engine::GameObject* view = createBoardView(tile->value, x + i, y + j);
      if (view && tile->value == GamePiece::E) showExplosionNotifOnRipenedPiece(*view);
    }
  }
  model->PlayerPlacedPieceBoardOn(x, y, false);
  storeTurn();
  playSound(&CtrlSoundManager::placePiece);
}

void CtrlGame::onPlacePieceFailed(engine::Vector2) {
  playSound(&CtrlSoundManager::missplacePiece);
  returnHolder();
}

void CtrlGame::returnHolder() {
  if (nextPiece) engine::Tweens::DOLocalMove(holder(), getPositionDependingOnRotation(), kFlyBackSeconds);
}

void CtrlGame::onRotatePiece(engine::GameObject*) {
  if (!isPlaying() || recycling_ || model->pieceRotation() != PieceRotation::Allowed) return;
  model->RotatePiece();
  storeTurn();
  pieceAngle = pieceAngle >= 3 ? 0 : pieceAngle + 1;
}

engine::Vector3 CtrlGame::getPositionDependingOnRotation() const {
  // A failed drop flies back to this position, and a piece whose recycling is not paid for is put
  // back here. A lone tile's rest is the same however often it was turned.
  if (!isBoardTwoPieces) return kOneTileRest;
  switch (pieceAngle) {
    case 0: return {-0.5f, 0.5f, -10};
    case 1: return {0, 1, -10};
    case 2: return {0.5f, 0.5f, -10};
    default: return kTwoTileRest;
  }
}

// ---- recycle bin ----

// The locator hears the drags of the finger and of the keyboard alike.
bool CtrlGame::isPieceHeld() const {
  const auto* locator = nextPiece ? nextPiece->GetComponent<CtrlDragLocator>() : nullptr;
  return locator && locator->dragging;
}

void CtrlGame::onChangeNextPiece() {
  // The flight's tweens would be killed by the drop of a held piece.
  if (!isPlaying() || recycling_ || !recycleBinThrowSpot || isPieceHeld()) return;
  if (!model->canChangeNextPiece()) {
    engine::Debug::Log("CtrlGame: the recycle bin would deal the same piece again; nothing is thrown away or charged");
    return;
  }
  recycling_ = true;
  playSound(&CtrlSoundManager::recycleBin);
  engine::Tweens::Kill(holder());
  auto sequence = engine::Tweens::DOSequence(gameObject().world());
  sequence->append(engine::TransformTween::Move(holder(), recycleBinThrowSpot->transform().position(), kRecycleSeconds));
  sequence->insert(0, engine::TransformTween::Scale(holder(), {0, 0, 0}, static_cast<float>(sequence->duration())));
  sequence->setTarget(&holder());
  sequence->setLink(*nextPiece);
  sequence->onComplete([this] { newPieceAfterRecycle(); });
}

// The price is taken before the piece is exchanged, so a balance that no longer covers it (spent
// while the piece flew) gets the piece back, as it was turned, instead of a free one.
void CtrlGame::newPieceAfterRecycle() {
  recycling_ = false;
  if (!isPlaying()) return;
  if (!CtrlStore::debitRipenedCoins(powerupPrices.recycleBin)) {
    engine::Debug::LogWarning("CtrlGame: the recycle bin is not paid for; the piece stays");
    holder().localPosition = getPositionDependingOnRotation();
    holder().localScale = engine::Vector3::one();
    return;
  }
  model->changeNextPiece();
  storeTurn();
}

// ---- magic wand ----

bool CtrlGame::canPayForTheWand() const { return CtrlStore::getAvailableRipenedCoins() >= powerupPrices.magicWand; }

// The refusal goes out in the next frame, once the activation has reached every listener:
// sent during it, a listener registered after this one would arm the wand after the refusal.
void CtrlGame::onActivateMagicWand() {
  if (canPayForTheWand()) return;
  engine::TimedCalls::Invoke(*this, "refuseMagicWand",
                             [] { EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {0, 0}); }, 0);
}

void CtrlGame::onPlaceMagicWand(std::int32_t x, std::int32_t y) {
  // Blockers of the tutorial and finished boards are no targets, and the wand is paid for when
  // it has worked; the refusal ends wand mode everywhere.
  if (!isPlaying() || recycling_ || !model->state->tutorial->hasFinished || !canPayForTheWand()) {
    EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {x, y});
    return;
  }
  model->upgradePiece(x, y);
  storeTurn();
}

void CtrlGame::onMagicWandBeforePlaced(std::int32_t x, std::int32_t y) {
  if (!model->board->isInBounds0based(x, y)) return;
  const PiecePtr& tile = model->board->pieces(x, y);
  if (!tile) return;
  // The upgrade is queued as a merge of a single tile, so it waits its turn behind merges already
  // playing. The value has to be the one before the upgrade, since finishMerge shows the value
  // plus one for values below E.
  mergeQueue.push_back(std::make_shared<GameMerge>(tile->value, x, y, *model->board, std::vector<PiecePtr>{tile}));
}

void CtrlGame::onMagicWandPlaced(std::int32_t, std::int32_t) {
  if (!CtrlStore::debitRipenedCoins(powerupPrices.magicWand)) engine::Debug::LogError("CtrlGame: the magic wand was not paid for");
}

// Nothing to undo: the coins are taken on success, and CtrlDragLocator ends wand mode itself.
void CtrlGame::onMagicWandFailed(std::int32_t, std::int32_t) {}

// The extra coins of a watched video belong to the game that has just finished.
void CtrlGame::onCoinsDoubled() {
  if (!model || model->status != GameModelStatus::FINISHED) {
    engine::Debug::LogWarning("CtrlGame: coins doubled with no finished game; nothing credited");
    return;
  }
  const CtrlAdsManager* ads = CtrlAdsManager::Instance();
  // The game's own coins were credited when it finished, so this is the additional part; without
  // an ads manager the multiplier is 1.
  const std::int32_t extra = model->stats->getAdditionalRewardCoins(ads ? ads->rewardMultiplier : 1);
  if (extra > 0 && !CtrlStore::creditRipenedCoins(extra)) engine::Debug::LogError("CtrlGame: the video's coins were not credited");
}

void CtrlGame::onAdsConsentChange(bool consent) { InitAppodeal(consent); }

// ---- merge playback ----

void CtrlGame::onBeforeMerge(MergePtr gameMerge) {
  mergeQueue.push_back(std::move(gameMerge));
  // A merge arriving during playback is announced to the target tile's animator with this trigger;
  // one already waiting when a playback starts is announced with "combo" in startNextMerge.
  if (engine::Animator* playing = mergeReferenceAnimatorPiece.get()) playing->SetTrigger("newmerge");
}

void CtrlGame::onAfterMerge(MergePtr) {}

void CtrlGame::onBeforeBomb(std::int32_t, std::int32_t, std::vector<PiecePtr> pieces) {
  for (const PiecePtr& piece : pieces) {
    // Names are noted while the pieces can still be found on the board; onDestroyBombedPieces
    // removes the views later, during the playback. A piece with no position is left out.
    if (const auto at = model->board->getPiecePosition(piece)) piecesToBomb.push_back(viewName(at->x, at->y));
  }
}

void CtrlGame::onAfterBomb(std::int32_t, std::int32_t, std::vector<PiecePtr>) {}

void CtrlGame::PlayQueuedMerges() {
  // One merge plays at a time, followed through the target tile's icon animator. A null reference
  // means that no target is being played or that its view has gone.
  engine::Animator* reference = mergeReferenceAnimatorPiece.get();
  if (!reference) {
    // A target that removes itself (an exploding "E") ends its merge with its view.
    if (mergeTargetStarted_) {
      merge.reset();
      mergeTargetStarted_ = false;
    }
    if (!mergeQueue.empty()) startNextMerge();
    return;
  }
  // Idle counts only outside a transition, so a target just leaving or entering that state is not
  // taken as finished.
  if (!reference->IsInTransition(0) && reference->GetCurrentAnimatorStateInfo(0).IsName(kIdleState)) finishMerge();
}

void CtrlGame::startNextMerge() {
  merge = mergeQueue.front();
  mergeQueue.pop_front();
  for (const GameMergePieceDetail& detail : merge->mergePieceDetails) {
    engine::GameObject* view = boardView(detail.x, detail.y);
    engine::Animator* background = view ? animatorOf(*view, "background") : nullptr;
    engine::Animator* icon = view ? animatorOf(*view, "icon") : nullptr;
    if (!background || !icon) {
      engine::Debug::LogError("PlayQueuedMerges: no tile view to animate at " + viewName(detail.x, detail.y));
      return;
    }
    const std::string trigger = detail.speed == 0 ? "transform" : speedTrigger(detail.speed);
    background->setEnabled(true);
    background->SetTrigger(trigger);
    background->transform().localRotationZ += static_cast<float>(detail.dir);
    icon->setEnabled(true);
    icon->SetTrigger(trigger);
    if (detail.distance == 0) {
      mergeReferenceAnimatorPiece = icon;
      mergeTargetStarted_ = true;
      if (!mergeQueue.empty()) icon->SetTrigger("combo");
      if (CtrlSoundManager* sound = CtrlSoundManager::Instance()) sound->playTransformSFX(detail.piece->value);
    }
  }
  if (merge->value == GamePiece::E) playBlast();
}

// The tiles the explosion will remove are seen to be blown away until it does.
void CtrlGame::playBlast() {
  for (const std::string& name : piecesToBomb) {
    engine::GameObject* view = boardViewNamed(name);
    if (auto* clips = view ? view->GetComponent<engine::Animation>() : nullptr) clips->Play(CtrlPiece::kBlastClip);
  }
}

void CtrlGame::finishMerge() {
  engine::Animator* reference = mergeReferenceAnimatorPiece.get();
  const auto target = std::find_if(merge->mergePieceDetails.begin(), merge->mergePieceDetails.end(),
                                   [](const GameMergePieceDetail& d) { return d.distance == 0; });
  if (target == merge->mergePieceDetails.end()) {
    engine::Debug::LogError("PlayQueuedMerges: the merge has no target tile");
  } else if (merge->value < GamePiece::E) {
    // The picture catches up with the model here: a merge of value 1 puts a view of value 2 on the
    // target's cell. A merge of E itself gets no replacement.
    engine::GameObject* view = createBoardView(merge->value + 1, target->x, target->y);
    if (view && merge->value + 1 == GamePiece::E) showExplosionNotifOnRipenedPiece(*view);
  }
  // The reference is the icon, so its parent is the tile view; the merged tile goes as a whole,
  // background included.
  if (engine::GameObject* old = reference->gameObject().parent()) gameObject().world().Destroy(*old);
  merge.reset();
  mergeReferenceAnimatorPiece = {};
  mergeTargetStarted_ = false;
}

void CtrlGame::onDestroyBombedPieces() {
  if (!merge) {
    engine::Debug::LogError("onDestroyBombedPieces: no merge is playing");
    return;
  }
  if (merge->value != GamePiece::E || piecesToBomb.empty()) return;
  for (const std::string& name : piecesToBomb) {
    if (engine::GameObject* view = boardViewNamed(name)) {
      gameObject().world().Destroy(*view);
    } else {
      engine::Debug::LogWarning("onDestroyBombedPieces: no tile view " + name + " to remove");
    }
  }
  piecesToBomb = {};
}

// ---- the hint on "E" tiles ----

void CtrlGame::showExplosionNotifOnRipenedPiece(engine::GameObject& view) {
  // The canvas with its button is shown whatever the settings say; they decide about the
  // notification mark alone. Call this once for a new view, since a second call would add the
  // click handler again.
  if (engine::GameObject* canvas = view.findChild("Canvas")) canvas->SetActive(true);
  if (engine::GameObject* button = view.findChildPath("Canvas/Button")) {
    if (auto* control = button->GetComponent<engine::Button>()) control->onClick().add([this] { showExplosionHint(); });
  }
  if (settings && settings->notifications && settings->notifications->explosionNotif) {
    if (engine::GameObject* mark = view.findChild("NotificationIcn")) mark->SetActive(true);
  }
}

void CtrlGame::showExplosionHint() {
  static const std::string kOperation = "showExplosionNotification";
  engine::NamedOperations* screens = nullptr;
  if (engine::GameObject* managers = gameObject().world().Find(kManagersName)) {
    for (const auto& component : managers->components()) {
      auto* operations = dynamic_cast<engine::NamedOperations*>(component.get());
      // The controller is found by the operation it offers, not by its type; the search stops at
      // the first component that has it.
      if (operations && operations->handlers().find(kOperation, operations->handlers().className())) screens = operations;
      if (screens) break;
    }
  }
  if (screens) {
    screens->invoke(kOperation, {});
  } else { engine::Debug::LogWarning("CtrlGame: no screens controller on \"Managers\" to explain explosions");
  }
  playSound(&CtrlSoundManager::uiNeutral);
}

void CtrlGame::hideExplosionNotifOnRipenedPiece() {
  if (!model || !board) return;
  const GameBoard& cells = *model->board;
  for (std::int32_t x = 0; x < cells.size(); ++x) {
    for (std::int32_t y = 0; y < cells.size(); ++y) {
      const PiecePtr& tile = cells.pieces(x, y);
      if (!tile || tile->value != GamePiece::E) continue;
      if (engine::GameObject* mark = board->findChildPath(viewName(x, y) + "/NotificationIcn")) mark->SetActive(false);
    }
  }
}

void CtrlGame::playSound(std::shared_ptr<const engine::AudioClip> CtrlSoundManager::*clip) {
  // The clip is picked from the manager after the null check, so callers can name a clip without
  // knowing whether a manager exists.
  if (CtrlSoundManager* sound = CtrlSoundManager::Instance()) sound->playSound(sound->*clip);
}

// ---- replays and the daily game ----

void CtrlGame::startDailyGame() {
  if (!model) return;
  const std::string today = DailyGame::today();
  if (model->continuesGame() && dailyDay_ == today) {
    StartGame();
    return;
  }
  saveProgress();
  stopPlaybackAndRecycle();
  InitModel();
  dailyDay_ = today;
  gameSeed_ = DailyGame::seedOf(today);
  model->setRandomSource(std::make_shared<RandomSource>(gameSeed_));
  DailyRecord record = DailyRecord::load();
  record.playing = today;
  record.store();
  dailyStarting_ = true;
  model->StartGame();
}

// A game that starts anew after a daily game is no daily game, and is dealt from a fresh seed
// rather than on along the day's numbers.
void CtrlGame::followDailyStart(const GameModel& started) {
  if (!started.continuedGame()) replayable_ = started.state->tutorial->hasFinished;
  if (std::exchange(dailyStarting_, false) || started.continuedGame() || dailyDay_.empty()) return;
  dailyDay_.clear();
  gameSeed_ = RandomSource::freshSeed();
  model->setRandomSource(std::make_shared<RandomSource>(gameSeed_));
}

// The start board is the level's, as InitModel prepares every game after the tutorial; a game
// that began in the tutorial has none to replay from.
void CtrlGame::keepReplay() {
  if (replayable_) keepReplayOfTheGame();
  if (dailyDay_.empty()) return;
  DailyRecord record = DailyRecord::load();
  record.finish(dailyDay_, model->stats->score);
  record.store();
}

void CtrlGame::keepReplayOfTheGame() {
  BoardPtr start;
  try {
    start = GameModel::describedBoard(levelAsset.value_or(""));
  } catch (const BoardDescriptionError&) {
    start = GameModel::describedBoard("");
  }
  GameReplay replay = GameReplay::of(gameSeed_, *start, *model->stats);
  replay.day = dailyDay_;
  ReplayRecord::keep(replay);
}

void CtrlGame::copyDailyResult() {
  if (!model || model->status != GameModelStatus::FINISHED || dailyDay_.empty()) {
    engine::Debug::LogWarning("CtrlGame: no finished daily game to share");
    return;
  }
  platform::Clipboard::current().setText(DailyGame::shareLine(dailyDay_, *model->stats));
}

}  // namespace Quillmoor::Ripened
