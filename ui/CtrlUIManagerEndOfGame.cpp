// CtrlUIManager: the end of a game (the lose popup with its video offer, the coins popup) and
// the shop's watch button, which follows the ads controller's reports.
//
// A video pays as it shows (the coins popup opens beneath the clip); one that fails to show
// leaves the lose popup as it was, with its offer and its decline control: the player may try
// again, or go on to the lose screen.

#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/time/MainThreadDispatcher.h"
#include "engine/time/Routines.h"
#include "engine/tween/Tweens.h"
#include "scene/CtrlGame.h"
#include "services/CtrlAdsManager.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

namespace {

void show(engine::ComponentRef<engine::Text>& label, std::int32_t value) {
  if (engine::Text* text = label.get()) text->setText(std::to_string(value));
}

std::int32_t rewardMultiplier() {
  const CtrlAdsManager* ads = CtrlAdsManager::Instance();
  return ads ? ads->rewardMultiplier : 1;
}

void kill(std::shared_ptr<engine::Tween>& tween) {
  if (tween) tween->kill();
  tween.reset();
}

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool videoLoaded() {
  const CtrlAdsManager* ads = CtrlAdsManager::Instance();
  return ads && ads->isInitialized();
}

}  // namespace

// ---- the full board ----

// The player sees why the game ended: the last merges play out on the full board, which then
// stays a moment with its line before the popup or the lose screen covers it.
void CtrlUIManager::holdFinalBoard() {
  endFinalBoard();
  setShown(boardFullGameScreen, true);
  finalBoard_ = engine::Routines::Start(*this, showFinalBoard());
}

engine::Routine CtrlUIManager::showFinalBoard() {
  co_await engine::WaitUntil{[this] { return !gameManager || gameManager->playbackIdle(); }};
  co_await engine::WaitForSeconds{finalBoardSeconds};
  finalBoard_ = 0;
  endOfGame();
}

// A new game, or the way home, ends the wait without the end of the game's popups.
void CtrlUIManager::endFinalBoard() {
  if (finalBoard_) engine::Routines::Stop(gameObject().world(), std::exchange(finalBoard_, 0));
  setShown(boardFullGameScreen, false);
}

// ---- the lose and coins popups ----

// A game that won no coins has nothing to multiply: no offer, the lose screen.
void CtrlUIManager::endOfGame() {
  const GameModel* finished = model();
  const bool coinsWon = finished && finished->stats && finished->stats->getWonCoins() > 0;
  if (coinsWon && videoLoaded()) {
    showLosePopUp();
  } else {
    showLoseScreen(false);
  }
}

bool CtrlUIManager::beatsHighScore() const {
  const GameModel* finished = model();
  return finished && finished->stats && finished->stats->score > startHighScore;
}

// A failure on the way (no table to draw the multiplier from, a phrase that cannot be
// formatted) is logged and the player goes on to the lose screen.
void CtrlUIManager::showLosePopUp() {
  const GameModel* finished = model();
  if (!finished || !finished->stats) return;
  try {
    const GameStats& stats = *finished->stats;
    const std::int32_t won = stats.getWonCoins();
    CtrlAdsManager* ads = CtrlAdsManager::Instance();
    if (!ads) throw std::runtime_error("CtrlUIManager: no ads controller to draw the multiplier");
    ads->GetRewardMultiplier(stats.score);
    if (engine::Text* multiplier = losePopUpMultiplier.get()) multiplier->setText(std::to_string(ads->rewardMultiplier) + "x");
    if (TextI18N* title = titleLosePopUp.get()) title->updateText("EarnText");
    setShown(newHighScoreLosePopUp, beatsHighScore());
    offerProposed_ = false;
    setPopUp("losePopUp", true);
    followOffer();
    kill(losePopUpCount_);
    losePopUpCount_ = countCoins(totalCoinsLosePopUp, 0, static_cast<float>(won), kLoseCountSeconds);
    if (losePopUpCount_) {
      losePopUpCount_->onComplete([this] { proposeDoubleCoins(); });
    } else {
      proposeDoubleCoins();
    }
  } catch (const std::exception& error) {
    engine::Debug::LogError(error.what());
    kill(losePopUpCount_);
    setPopUp("losePopUp", false);
    showLoseScreen(false);
  }
}

void CtrlUIManager::proposeDoubleCoins() {
  offerProposed_ = true;
  followOffer();
}

// Without a loaded video (it expired, or none came) the offer and its text go; they come back
// with the next video.
void CtrlUIManager::followOffer() {
  const GameModel* finished = model();
  if (!isPopUpOpen("losePopUp") || !finished || !finished->stats) return;
  const bool ready = videoLoaded();
  setShown(offerButtonLosePopUp, ready);
  if (!offerProposed_) return;
  TextI18N* title = titleLosePopUp.get();
  if (!title) return;
  if (ready) {
    title->updateText("LoseText", std::to_string(finished->stats->getAdditionalRewardCoins(rewardMultiplier())));
  } else {
    title->updateText("EarnText");
  }
}

void CtrlUIManager::closeLosePopUp(bool shouldShowLoseScreen) {
  kill(losePopUpCount_);
  setPopUp("losePopUp", false);
  if (shouldShowLoseScreen) showLoseScreen(false);
}

void CtrlUIManager::onCoinsDoubled() { coinsDouble = true; }

// A report that comes when the lose popup is no longer open (the game went on) opens nothing.
void CtrlUIManager::Update() {
  if (!std::exchange(coinsDouble, false)) return;
  if (!isPopUpOpen("losePopUp")) return;
  closeLosePopUp(false);
  showCoinsPopUp();
}

void CtrlUIManager::showCoinsPopUp() {
  const GameModel* finished = model();
  if (!finished || !finished->stats) return;
  const std::int32_t start = finished->stats->getWonCoins();
  const std::int32_t end = finished->stats->getWonCoinsWithReward(rewardMultiplier());
  show(totalCoinsLoseScreen, end);
  show(coinsNotificationLoseScreen, end);
  setPopUp("coinsPopUp", true);
  kill(coinsPopUpCount_);
  coinsPopUpCount_ = countCoins(totalCoinsCoinsPopUp, static_cast<float>(start), static_cast<float>(end), kCoinsCountSeconds);
}

void CtrlUIManager::hideCoinsPopUp() {
  kill(coinsPopUpCount_);
  setPopUp("coinsPopUp", false);
  showLoseScreen(true);
}

// The label shows the count rounded down at every step; null without a label.
std::shared_ptr<engine::Tween> CtrlUIManager::countCoins(engine::ComponentRef<engine::Text>& label, float from, float to,
                                                         float seconds) {
  engine::Text* text = label.get();
  if (!text) return nullptr;
  text->setText(std::to_string(static_cast<std::int32_t>(std::floor(from))));
  engine::ComponentRef<engine::Text> target = text;
  auto tween = engine::Tweens::DOFloat(gameObject().world(), from, to, seconds, [target](float value) {
    if (engine::Text* shown = target.get()) shown->setText(std::to_string(static_cast<std::int32_t>(std::floor(value))));
  });
  tween->setEase(engine::Tween::Ease::Linear);
  tween->setLink(text->gameObject());
  return tween;
}

// ---- the watch button ----

void CtrlUIManager::followRewardedVideos() {
  CtrlAdsManager* ads = CtrlAdsManager::Instance();
  if (!ads) return;
  ads->follow(*this);
  // A video loaded before this first frame was reported to nobody here.
  if (ads->isInitialized()) ShowWatchAdButton();
}

void CtrlUIManager::OnDestroy() {
  if (CtrlAdsManager* ads = CtrlAdsManager::Instance()) ads->unfollow(*this);
}

engine::Routine CtrlUIManager::SetWatchButtonStateOnMainThread(bool toTrue) {
  co_await engine::NextFrame{};
  if (watchAdButton) watchAdButton->SetActive(toTrue);
  if (engine::RectTransform* items = shopItems.get()) items->setSizeDelta(toTrue ? shopItemsWithWatch : shopItemsWithoutWatch);
}

void CtrlUIManager::ShowWatchAdButton() {
  const auto dispatcher = engine::MainThreadDispatcher::current();
  if (!dispatcher) return;
  // The routine starts on the main thread unless the interface has gone by then.
  dispatcher->Enqueue([owner = gameObject().weak_from_this(), this] {
    if (!owner.expired()) engine::Routines::Start(*this, SetWatchButtonStateOnMainThread(true));
  });
}

void CtrlUIManager::HideWatchAdButton() {
  const CtrlAdsManager* ads = CtrlAdsManager::Instance();
  if (ads && ads->isInitialized()) return;
  const auto dispatcher = engine::MainThreadDispatcher::current();
  if (!dispatcher) return;
  dispatcher->Enqueue([owner = gameObject().weak_from_this(), this] {
    if (!owner.expired()) engine::Routines::Start(*this, SetWatchButtonStateOnMainThread(false));
  });
}

// ---- the ads controller's reports ----

void CtrlUIManager::OnRewardedVideoLoaded(bool) {
  engine::Debug::Log("Video loaded - CtrlUIManager");
  ShowWatchAdButton();
  followOffer();
}

void CtrlUIManager::OnRewardedVideoFailedToLoad() {
  engine::Debug::Log("Video failed - CtrlUIManager");
  HideWatchAdButton();
  followOffer();
}

void CtrlUIManager::OnRewardedVideoShown() {
  engine::Debug::Log("Video shown - CtrlUIManager");
  HideWatchAdButton();
  followOffer();
}

void CtrlUIManager::OnRewardedVideoClosed(bool finished) {
  engine::Debug::Log(std::string("Video closed - CtrlUIManager - finished: ") + (finished ? "True" : "False"));
  HideWatchAdButton();
  followOffer();
}

// The reward itself is the ads controller's; here only the button follows.
void CtrlUIManager::OnRewardedVideoFinished(double amount, const std::string& name) {
  std::ostringstream line;
  line << "Video Finished - CtrlUIManager - Reward: " << amount << ' ' << name;
  engine::Debug::Log(line.str());
  HideWatchAdButton();
}

// An expired video can no longer be shown: the watch button and the lose popup's offer go
// unless another one is loaded.
void CtrlUIManager::OnRewardedVideoExpired() {
  HideWatchAdButton();
  followOffer();
}

void CtrlUIManager::OnRewardedVideoClicked() {}

void CtrlUIManager::OnRewardedVideoShowFailed() {}

}  // namespace Quillmoor::Ripened
