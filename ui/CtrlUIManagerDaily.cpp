// CtrlUIManager: the daily game's button, its line on the home screen and the share control.

#include <string>

#include "model/DailyGame.h"
#include "model/DailyRecord.h"
#include "scene/CtrlGame.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

void CtrlUIManager::startDailyGame() {
  if (homeScreenPanel) homeScreenPanel->SetActive(false);
  if (gameScreenPanel) gameScreenPanel->SetActive(true);
  if (gameManager) gameManager->startDailyGame();
}

void CtrlUIManager::copyDailyResult() {
  if (gameManager) gameManager->copyDailyResult();
  if (TextI18N* share = dailyShareLabel.get()) share->updateText("DailyShared");
}

void CtrlUIManager::showDailyStatus() {
  TextI18N* status = dailyStatusHomeScreen.get();
  if (!status) return;
  const DailyRecord record = DailyRecord::load();
  const std::string today = DailyGame::today();
  status->updateText("DailyStatus", std::to_string(record.bestOn(today).value_or(0)), std::to_string(record.streakOn(today)));
}

}  // namespace Quillmoor::Ripened
