// CtrlUIManager: the desktop's popups (the question before quitting, the list of keys) and the
// pause when the app goes to the background.

#include "engine/core/Engine.h"
#include "scene/CtrlGame.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

void CtrlUIManager::askQuit() { setPopUp("quitPopUp", true); }

void CtrlUIManager::closeQuitPopUp() { setPopUp("quitPopUp", false); }

void CtrlUIManager::quitGame() {
  setPopUp("quitPopUp", false);
  if (engine::Engine* running = engine::Engine::current()) running->quit();
}

void CtrlUIManager::toggleKeysPopUp() { setPopUp("keysPopUp", !isPopUpOpen("keysPopUp")); }

void CtrlUIManager::closeKeysPopUp() { setPopUp("keysPopUp", false); }

bool CtrlUIManager::playKeysLive() const {
  if (!gameScreenPanel || !gameScreenPanel->activeInHierarchy()) return false;
  if (loseScreenPanel && loseScreenPanel->activeInHierarchy()) return false;
  for (const std::string_view popup : kPopups) {
    if (popup != "notificationPopUp" && isPopUpOpen(popup)) return false;
  }
  return true;
}

void CtrlUIManager::OnApplicationPause(bool paused) {
  if (paused && gameManager && gameManager->isPlaying() && playKeysLive()) showPausePopUp();
}

}  // namespace Quillmoor::Ripened
