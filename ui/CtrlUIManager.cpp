#include "ui/CtrlUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlSoundManager.h"
#include "services/CtrlStore.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

void show(engine::ComponentRef<engine::Text>& label, std::int32_t value) {
  // The reference is resolved on every write, and a label that is not there is skipped, so a
  // screen may lack some of its widgets.
  if (engine::Text* text = label.get()) text->setText(std::to_string(value));
}

void fill(engine::ComponentRef<engine::Image>& bar, float amount) {
  if (engine::Image* image = bar.get()) image->setFillAmount(amount);
}

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

const engine::HandlerTable& CtrlUIManager::classHandlers() {
  using C = CtrlUIManager;
  static const engine::HandlerTable table = engine::HandlerTable::For<C>()
                                                .on("startGame", &C::startGame)
                                                .on("startScreen", &C::startScreen)
                                                .on("onReset", &C::onReset)
                                                .on("askRestart", &C::askRestart)
                                                .on("closeRestartPopUp", &C::closeRestartPopUp)
                                                .on("pause", &C::pause)
                                                .on("askQuit", &C::askQuit)
                                                .on("closeQuitPopUp", &C::closeQuitPopUp)
                                                .on("quitGame", &C::quitGame)
                                                .on("toggleKeysPopUp", &C::toggleKeysPopUp)
                                                .on("closeKeysPopUp", &C::closeKeysPopUp)
                                                .on("showSettingsPopUp", &C::showSettingsPopUp)
                                                .on("showLanguagesPopUp", &C::showLanguagesPopUp)
                                                .on("closeLanguagesPopUp", &C::closeLanguagesPopUp)
                                                .on("showAdsPopUp", &C::showAdsPopUp)
                                                .on("closeAdsPopUp", &C::closeAdsPopUp)
                                                .on("showShopPopUp", &C::showShopPopUp)
                                                .on("closePopUp", &C::closePopUp)
                                                .on("ToggleSound", &C::ToggleSound)
                                                .on("ToggleNotifications", &C::ToggleNotifications)
                                                .on("ToggleTakeBack", &C::ToggleTakeBack)
                                                .on("takeBack", &C::takeBack)
                                                .on("ChangeLang", &C::ChangeLang)
                                                .on("openTwitter", &C::openTwitter)
                                                .on("openFacebook", &C::openFacebook)
                                                .on("openPrivacyPolicy", &C::openPrivacyPolicy)
                                                .on("openContactPage", &C::openContactPage)
                                                .on("onDragStart", &C::onDragStart)
                                                .on("onDragStop", &C::onDragStop)
                                                .on("onNextPiece", &C::onNextPiece)
                                                .on("onRotatePiece", &C::onRotatePiece)
                                                .on("onPiecePlaced", &C::onPiecePlaced)
                                                .on("onGameStateChange", &C::onGameStateChange)
                                                .on("onCoinsChange", &C::onCoinsChange)
                                                .on("onMagicWandPlaced", &C::onMagicWandPlaced)
                                                .on("onMagicWandFailed", &C::onMagicWandFailed)
                                                .on("onAchievementComplete", &C::onAchievementComplete)
                                                .on("recycleBin", &C::recycleBin)
                                                .on("ToggleMagicWand", &C::ToggleMagicWand)
                                                .on("showLevelNotification", &C::showLevelNotification)
                                                .on("showCoinsNotification", &C::showCoinsNotification)
                                                .on("showRipenedNotification", &C::showRipenedNotification)
                                                .on("showExplosionNotification", &C::showExplosionNotification)
                                                .on("hideNotification", &C::hideNotification)
                                                .on("showAchievement", &C::showAchievement)
                                                .on("onCoinsDoubled", &C::onCoinsDoubled)
                                                .on("closeLosePopUp", &C::closeLosePopUp)
                                                .on("hideCoinsPopUp", &C::hideCoinsPopUp)
                                                .on("startDailyGame", &C::startDailyGame)
                                                .on("copyDailyResult", &C::copyDailyResult);
  return table;
}

// ---- creation and first frame ----

void CtrlUIManager::Awake() {
  gameManager = gameObject().GetComponent<CtrlGame>();
  storeManager = gameObject().GetComponent<CtrlStore>();
  // A missing CtrlGame is logged but does not stop the component: model() and settings() then
  // return null, and the code that uses them skips its part.
  if (!gameManager) engine::Debug::LogError("CtrlUIManager: no CtrlGame on \"" + gameObject().name() + "\"");
}

void CtrlUIManager::Start() {
  // Subscribing comes before drawing. InitUi reads the present state, so changes from before Start
  // are on screen, and later ones arrive as events.
  registerOnBus();
  InitUi();
  followRewardedVideos();
}

void CtrlUIManager::registerOnBus() {
  // The list holds pointers because a list of std::string values would copy every name.
  for (const std::string* event :
       {&Events::ON_DRAG_START, &Events::ON_DRAG_STOP, &Events::ON_NEXT_PIECE, &Events::ON_ROTATE_PIECE,
        &Events::ON_PIECE_PLACED, &Events::ON_GAME_STATE_CHANGE, &Events::ON_COINS_DOUBLED, &Events::ON_COINS_CHANGE,
        &Events::ON_MAGIC_WAND_PLACED, &Events::ON_MAGIC_WAND_FAILED, &Events::ON_ACHIEVEMENT_COMPLETE}) {
    EventManager::StartListening(*event, this);
  }
}

// Null without a CtrlGame or while it has no model, so callers must test it, and also the state or
// stats inside. The game keeps ownership; the pointer is fetched anew for each use instead of
// being stored.
GameModel* CtrlUIManager::model() const { return gameManager ? gameManager->model.get() : nullptr; }

GameSettings* CtrlUIManager::settings() const { return gameManager ? gameManager->settings.get() : nullptr; }

// ---- the persistent figures ----

float CtrlUIManager::levelBarFill(float levelProgress) {
  // Compared in double precision, so the single-precision neighbour of 0.065 still counts as below.
  return static_cast<double>(levelProgress) < kEmptyBarThreshold ? levelProgress + kEmptyBarSliver : levelProgress;
}

// The prices the game controller charges, wherever they are shown.
void CtrlUIManager::showPrices() {
  if (!gameManager) return;
  for (auto* label : {&recycleBinPrice, &recycleBinShopPrice}) show(*label, gameManager->powerupPrices.recycleBin);
  for (auto* label : {&magicWandPrice, &magicWandShopPrice}) show(*label, gameManager->powerupPrices.magicWand);
}

void CtrlUIManager::InitUi() {
  showPrices();
  showDailyStatus();
  if (const GameModel* playing = model(); playing && playing->state) {
    show(highScoreHomeScreen, playing->state->highScore);
    show(highScoreGameScreen, playing->state->highScore);
    const float bar = levelBarFill(playing->state->levelProgress);
    fill(nextLevelStartScreen, bar);
    fill(nextLevelNotificationStartScreen, bar);
  }
  const std::int32_t balance = CtrlStore::getAvailableRipenedCoins();
  show(totalCoinsHomeScreen, balance);
  show(totalCoinsGameScreen, balance);
  // A count the last game left running would go on over this game's score: 0 for a new game,
  // its score for a continued one.
  if (engine::Text* score = gameScoreGameScreen.get()) engine::Tweens::Kill(gameObject().world(), score);
  const GameModel* game = model();
  show(gameScoreGameScreen, game && game->stats ? game->stats->score : 0);
  if (const GameModel* playing = model(); playing && playing->state) {
    show(playerLevelHomeScreen, playing->state->level);
    show(playerLevelNotificationHomeScreen, playing->state->level);
  }
  if (const GameSettings* current = settings(); current && current->notifications) {
    const InGameNotifications& flags = *current->notifications;
    setShown(levelNotification, flags.levelNotif);
    setShown(coinsNotification, flags.coinsNotif);
    setShown(ripenedNotification, flags.ripenedNotif);
    setShown(recycleBinNotification, flags.recycleBinNotif);
    setShown(magicWandNotification, flags.magicWandNotif);
  }
}

// ---- bus handlers ----

void CtrlUIManager::onGameStateChange(GameModel* changed) {
  if (!changed || !changed->state) return;
  switch (changed->status) {
    case GameModelStatus::STARTED:
      endFinalBoard();
      InitUi();
      startLevel = changed->state->level;
      startHighScore = changed->state->highScore;
      break;
    case GameModelStatus::FINISHED:
      holdFinalBoard();
      break;
    default:
      endFinalBoard();
      break;
  }
}

// The first argument is the new total and is shown as it is, with nothing added up here; the
// second is ignored.
void CtrlUIManager::onCoinsChange(std::int32_t balance, std::int32_t) {
  show(totalCoinsHomeScreen, balance);
  show(totalCoinsGameScreen, balance);
}

// ---- the score counter ----

float CtrlUIManager::getScoreAnimTime(float newScore, float oldScore) {
  // Time grows with the points gained, so the counter runs at the same speed for any gain: from
  // 100 to 150 lasts 50 times kScoreSecondsPerPoint. The new score comes first; swapped arguments
  // would give a negative time.
  return (newScore - oldScore) * kScoreSecondsPerPoint;
}

// Reads the number back from the label, so a count that begins while another is running starts
// from what the player sees, not from the last full score. An empty or non-numeric text makes
// std::stoi throw, as does a number too large for int, and both count as 0.
std::int32_t CtrlUIManager::shownScore() const {
  const engine::Text* label = gameScoreGameScreen.get();
  if (!label) return 0;
  try {
    return std::stoi(label->text());
  } catch (const std::exception&) {
    return 0;
  }
}

void CtrlUIManager::onPiecePlaced(MovePtr) {
  const GameModel* playing = model();
  // The move is ignored and the total is read from the stats, so the score must already be updated
  // when the event is sent.
  if (playing && playing->stats) countScoreTo(static_cast<float>(playing->stats->score));
}

void CtrlUIManager::showTakenBackScore() {
  if (engine::Text* score = gameScoreGameScreen.get()) engine::Tweens::Kill(gameObject().world(), score);
  const GameModel* playing = model();
  if (!playing || !playing->stats) return;
  show(gameScoreGameScreen, playing->stats->score);
  show(highScoreGameScreen, std::max(startHighScore, playing->stats->score));
}

void CtrlUIManager::countScoreTo(float end) {
  engine::Text* label = gameScoreGameScreen.get();
  if (!label) return;
  const auto start = static_cast<float>(shownScore());
  // A placement that scores nothing leaves the counter as it is.
  if (end <= start) return;
  engine::ComponentRef<engine::Text> target = label;
  // Once the count passes the high score of the game's start, the high score counts with it.
  auto tween = engine::Tweens::DOFloat(gameObject().world(), start, end, getScoreAnimTime(end, start),
                                       [target, best = highScoreGameScreen, record = startHighScore](float value) {
                                         const auto shown = static_cast<std::int32_t>(std::floor(value));
                                         if (engine::Text* text = target.get()) text->setText(std::to_string(shown));
                                         if (engine::Text* text = best.get(); text && shown > record) {
                                           text->setText(std::to_string(shown));
                                         }
                                       });
  tween->setEase(engine::Tween::Ease::Linear);
  tween->setTarget(label);
  tween->setLink(label->gameObject());
}

// ---- helpers ----

void CtrlUIManager::setPopUp(std::string_view parameter, bool shown) {
  // The animator's bool is the one record of whether a pop-up is open, and isPopUpOpen reads the
  // same parameter back. Both must be given the same name.
  if (engine::Animator* animator = uiAnimator.get()) animator->SetBool(parameter, shown);
}

bool CtrlUIManager::isPopUpOpen(std::string_view parameter) const {
  const engine::Animator* animator = uiAnimator.get();
  // Without an animator every pop-up counts as closed, which matches setPopUp having no effect
  // then.
  return animator && animator->GetBool(parameter);
}

void CtrlUIManager::setTrigger(engine::ComponentRef<engine::Animator>& animator, std::string_view trigger) {
  // A trigger for an animator that is not there is dropped, not kept for later.
  if (engine::Animator* target = animator.get()) target->SetTrigger(trigger);
}

void CtrlUIManager::playUiSound(void (CtrlSoundManager::*play)()) {
  // Taking the sound as a member pointer keeps the check for a missing sound manager in one place;
  // without one the call is silent. It fits methods that take no arguments and return nothing.
  if (CtrlSoundManager* sound = CtrlSoundManager::Instance()) (sound->*play)();
}

}  // namespace Quillmoor::Ripened
