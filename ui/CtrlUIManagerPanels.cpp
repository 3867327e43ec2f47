// CtrlUIManager: the magic wand and its board overlay, the recycle bin, the first-time hints and
// the achievement toast.

#include "achievements/AchievementTexts.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlSoundManager.h"
#include "services/CtrlStore.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"

namespace Quillmoor::Ripened {

namespace {

using Common::Event::EventManager;

// The two coordinates are joined without a separator, so x = 2, y = 3 gives "23", the ending
// shared by the overlay tiles' names such as "tileCanRipen23".
std::string cellDigits(std::int32_t x, std::int32_t y) { return std::to_string(x) + std::to_string(y); }

// A missing parent or an unknown child name is passed over silently, so a tile that is renamed in
// the scene simply stops changing, with nothing logged.
void setChildShown(engine::GameObject* parent, const std::string& name, bool shown) {
  if (!parent) return;
  if (engine::GameObject* child = parent->findChild(name)) child->SetActive(shown);
}

}  // namespace

// ---- first-time flags ----

bool CtrlUIManager::takeFirstTimeFlag(bool InGameNotifications::*flag, engine::GameObject* marker) {
  // True only for the call that finds the flag still set; that call clears it and hides the
  // marker. Missing settings also give false, so callers then go on as if the hint had already
  // been seen.
  GameSettings* current = settings();
  if (!current || !current->notifications || !(current->notifications.get()->*flag)) return false;
  current->notifications.get()->*flag = false;
  if (marker) marker->SetActive(false);
  return true;
}

// The popup opens whether or not the flag is still set, so a hint can be read again; only the flag
// and its marker are used up the first time.
void CtrlUIManager::openHint(std::string_view trigger, bool InGameNotifications::*flag, engine::GameObject* marker) {
  setTrigger(uiAnimator, trigger);
  setPopUp("notificationPopUp", true);
  takeFirstTimeFlag(flag, marker);
}

void CtrlUIManager::showLevelNotification() { openHint("levelNotif", &InGameNotifications::levelNotif, levelNotification); }

void CtrlUIManager::showCoinsNotification() { openHint("coinsNotif", &InGameNotifications::coinsNotif, coinsNotification); }

void CtrlUIManager::showRipenedNotification() {
  openHint("ripenedNotif", &InGameNotifications::ripenedNotif, ripenedNotification);
}

void CtrlUIManager::showExplosionNotification() {
  setTrigger(uiAnimator, "explosionNotif");
  setPopUp("notificationPopUp", true);
  // No marker is passed because this one belongs to the game controller, which is asked to hide it
  // only when the flag was still set.
  if (takeFirstTimeFlag(&InGameNotifications::explosionNotif, nullptr) && gameManager) {
    gameManager->hideExplosionNotifOnRipenedPiece();
  }
}

void CtrlUIManager::hideNotification() { setPopUp("notificationPopUp", false); }

// ---- recycle bin ----

void CtrlUIManager::recycleBin() {
  if (takeFirstTimeFlag(&InGameNotifications::recycleBinNotif, recycleBinNotification)) {
    setTrigger(uiAnimator, "recycleBinNotif");
    setPopUp("notificationPopUp", true);
    playUiSound(&CtrlSoundManager::playUISoundNeutral);
    return;
  }
  if (gameManager && CtrlStore::getAvailableRipenedCoins() >= gameManager->powerupPrices.recycleBin) {
    // A bin that would deal the held piece again is refused unpaid.
    if (const GameModel* playing = model(); playing && playing->nextBoard && !playing->canChangeNextPiece()) {
      playUiSound(&CtrlSoundManager::playUISoundDisabled);
      return;
    }
    setTrigger(recycleBinAnimator, "recycle");
    EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);
    return;
  }
  showShopPopUp();
  playUiSound(&CtrlSoundManager::playUISoundDisabled);
}

// ---- magic wand ----

void CtrlUIManager::ToggleMagicWand(bool enable) {
  // Switching off clears the overlay before the event goes out, and the event carries 0, 0 because
  // no cell was chosen.
  if (!enable) {
    deactivateMagiWandBoard();
    EventManager::SendEvent(Events::ON_MAGIC_WAND_FAILED, {0, 0});
    return;
  }
  if (takeFirstTimeFlag(&InGameNotifications::magicWandNotif, magicWandNotification)) {
    setTrigger(uiAnimator, "magicWandNotif");
    setPopUp("notificationPopUp", true);
    playUiSound(&CtrlSoundManager::playUISoundNeutral);
    // The switch has already moved to on, so it is put back without notifying its listeners; a
    // notification would come back as a switch-off and send ON_MAGIC_WAND_FAILED.
    if (engine::Toggle* wand = magicWandToggle.get()) wand->setIsOnWithoutNotify(false);
    return;
  }
  if (!gameManager || CtrlStore::getAvailableRipenedCoins() < gameManager->powerupPrices.magicWand) {
    if (engine::Toggle* wand = magicWandToggle.get()) wand->setIsOnWithoutNotify(false);
    showShopPopUp();
    playUiSound(&CtrlSoundManager::playUISoundDisabled);
    return;
  }
  showWandBoard();
  EventManager::SendEvent(Events::ON_ACTIVATE_MAGIC_WAND);
}

void CtrlUIManager::showWandBoard() {
  const GameModel* playing = model();
  if (!playing || !playing->board) return;
  const GameBoard& cells = *playing->board;
  for (std::int32_t x = 0; x < cells.size(); ++x) {
    for (std::int32_t y = 0; y < cells.size(); ++y) {
      const PiecePtr& tile = cells.pieces(x, y);
      // Empty cells and tiles with a value below 1 or from GamePiece::E upwards get the blocked
      // shadow; the rest are shown as able to ripen. Each cell gets exactly one of the two.
      const bool upgradable = tile && tile->value >= 1 && tile->value < GamePiece::E;
      setChildShown(wandTiles, (upgradable ? "tileCanRipen" : "tileBlockedshadow") + cellDigits(x, y), true);
    }
  }
}

// Both overlays of each cell are hidden, since the tile may have changed since showWandBoard chose
// between them. Calling this with nothing shown does no harm; without a board only the switch is
// reset.
void CtrlUIManager::deactivateMagiWandBoard() {
  if (engine::Toggle* wand = magicWandToggle.get()) wand->setIsOnWithoutNotify(false);
  const GameModel* playing = model();
  const std::int32_t size = playing && playing->board ? playing->board->size() : 0;
  for (std::int32_t x = 0; x < size; ++x) {
    for (std::int32_t y = 0; y < size; ++y) {
      setChildShown(wandTiles, "tileBlockedshadow" + cellDigits(x, y), false);
      setChildShown(wandTiles, "tileCanRipen" + cellDigits(x, y), false);
    }
  }
}

void CtrlUIManager::onActivateMagicWand() { ToggleMagicWand(true); }

void CtrlUIManager::onMagicWandPlaced(std::int32_t, std::int32_t) { ToggleMagicWand(false); }

// Calls the clearing step directly, as ToggleMagicWand(false) would send ON_MAGIC_WAND_FAILED once
// more.
void CtrlUIManager::onMagicWandFailed(std::int32_t, std::int32_t) { deactivateMagiWandBoard(); }

// ---- achievement toast ----

void CtrlUIManager::onAchievementComplete(DAchievementPtr ac) {
  if (ac) showAchievement(AchievementTexts::description(*ac));
}

void CtrlUIManager::showAchievement(std::string description) {
  if (engine::Text* line = achievementDescription.get()) {
    line->setText(std::move(description));
    // The font is set along with the text because it depends on the interface language, which can
    // change between two toasts.
    line->setFont(LanguageManager::Instance().GetFontName());
  }
  setTrigger(notificationAnimator, "notification");
}

}  // namespace Quillmoor::Ripened
