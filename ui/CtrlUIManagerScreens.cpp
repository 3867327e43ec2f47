// CtrlUIManager: the home, game and lose screens and the back key.

#include "engine/log/Debug.h"
#include "engine/core/World.h"
#include "scene/CtrlGame.h"
#include "social/CtrlUiPanelFb.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

namespace {

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void show(engine::ComponentRef<engine::Text>& label, const std::string& text) {
  if (engine::Text* target = label.get()) target->setText(text);
}

}  // namespace

void CtrlUIManager::startGame() {
  setShown(homeScreenPanel, false);
  setShown(gameScreenPanel, true);
  if (gameManager) gameManager->StartGame();
}

void CtrlUIManager::startScreen() {
  // The wand goes off before the game controller is told to go home, since clearing its overlay
  // walks the board the model holds at that moment.
  if (magicWandToggle && magicWandToggle.get()->isOn()) ToggleMagicWand(false);
  setShown(loseScreenPanel, false);
  setShown(homeScreenPanel, true);
  setShown(gameScreenPanel, false);
  setShown(tutorialPanel, false);
  setPopUp("pausePopUp", false);
  InitUi();
  if (gameManager) gameManager->onHome();
}

void CtrlUIManager::onReset() {
  if (magicWandToggle && magicWandToggle.get()->isOn()) ToggleMagicWand(false);
  setShown(tutorialPanel, false);
  setShown(loseScreenPanel, false);
  setPopUp("restartPopUp", false);
  setPopUp("pausePopUp", false);
  if (gameManager) gameManager->onRestart();
}

void CtrlUIManager::askRestart() {
  const GameModel* playing = model();
  if (playing && playing->status == GameModelStatus::STARTED && playing->stats && playing->stats->score > 0) {
    setPopUp("restartPopUp", true);
    return;
  }
  onReset();
}

void CtrlUIManager::closeRestartPopUp() { setPopUp("restartPopUp", false); }

void CtrlUIManager::showLoseScreen(bool fromDoubleCoins) {
  const GameModel* finished = model();
  if (!finished || !finished->stats || !finished->state) {
    engine::Debug::LogError("CtrlUIManager: no finished game to show on the lose screen");
    return;
  }
  const GameStats& stats = *finished->stats;
  const GameState& state = *finished->state;
  if (!fromDoubleCoins) {
    show(totalCoinsLoseScreen, std::to_string(stats.getWonCoins()));
    show(coinsNotificationLoseScreen, std::to_string(stats.getWonCoins()));
  }
  if (TextI18N* praise = wowWordLoseScreen.get()) praise->Refresh();
  show(gameScoreLoseScreen, std::to_string(stats.score));
  show(playerLevelLoseScreen, std::to_string(state.level));
  show(mergeCounterLoseScreen, std::to_string(stats.getTotalPiecesMerged()));
  show(ripenedNotificationLoseScreen, std::to_string(stats.getTotalPiecesMerged()));
  if (engine::Image* bar = nextLevelLoseScreen.get()) bar->setFillAmount(levelBarFill(state.levelProgress));
  setShown(newHighScoreLoseScreen, beatsHighScore());
  setShown(dailyShareButton, gameManager && !gameManager->dailyDay().empty());
  if (TextI18N* share = dailyShareLabel.get()) share->updateText("DailyShare");
  setShown(loseScreenPanel, true);
  // The bonus itself is credited by the game controller when the game finishes.
  if (state.level > startLevel) {
    show(wonCoinsLevelPopUp, std::to_string(CtrlGame::levelUpBonus(startLevel, state.level)));
    if (TextI18N* sentence = playerLevelLevelPopUp.get()) sentence->updateText("LevelUpText", std::to_string(state.level));
    setPopUp("levelPopUp", true);
  }
}

bool CtrlUIManager::closeOpenPopUp() {
  // The social panel lies over every popup.
  if (auto* social = gameObject().world().FindObjectOfType<CtrlUiPanelFb>(); social && social->closeFB()) return true;
  // One press closes one popup, the first open one in the order of kPopups. With the language
  // popup over the settings, languagePopUp comes earlier and closes first; the settings popup
  // needs a second press.
  for (const std::string_view popup : kPopups) {
    if (!isPopUpOpen(popup)) continue;
    if (popup == "pausePopUp") {
      // The popup is known to be open here, so the switch in pause() can only close it.
      pause();
    } else if (popup == "notificationPopUp") {
      hideNotification();
    } else if (popup == "losePopUp") {
      closeLosePopUp(true);  // declined: on to the lose screen
    } else if (popup == "coinsPopUp") {
      // Goes through the popup's own closing, which stops the running count and moves on to the
      // lose screen; clearing the bool alone would leave the player without that screen.
      hideCoinsPopUp();
    } else {
      // Undoes the hiding done by showShopPopUp; setPopUp alone would leave the next piece
      // invisible.
      if (popup == "shopPopUp") showNextPiece(true);
      // The consent popup closed without an answer records nothing.
      setPopUp(popup, false);
    }
    return true;
  }
  return false;
}

}  // namespace Quillmoor::Ripened
