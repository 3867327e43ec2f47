// CtrlUIManager: the pause, settings, language, consent and shop popups, the settings toggles
// and the studio's web pages.

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "platform/BuildSettings.h"
#include "platform/NotificationPermission.h"
#include "platform/UrlOpener.h"
#include "scene/CtrlGame.h"
#include "scene/CtrlSoundManager.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"

namespace Quillmoor::Ripened {

void CtrlUIManager::pause() {
  playUiSound(&CtrlSoundManager::playUISoundNeutral);
  if (isPopUpOpen("pausePopUp")) {
    setPopUp("pausePopUp", false);
  } else {
    showPausePopUp();
  }
}

void CtrlUIManager::showPausePopUp() {
  if (const GameSettings* current = settings(); current && soundPauseToggle) {
    soundPauseToggle.get()->setIsOnWithoutNotify(current->hasSound);
  }
  if (takeBackPauseButton) takeBackPauseButton->SetActive(gameManager && gameManager->canTakeBack());
  setPopUp("pausePopUp", true);
}

void CtrlUIManager::showSettingsPopUp() {
  if (const GameSettings* current = settings()) {
    if (soundSettingToggle) soundSettingToggle.get()->setIsOnWithoutNotify(current->hasSound);
    if (notificationSettingToggle) notificationSettingToggle.get()->setIsOnWithoutNotify(current->hasNotifications);
    if (takeBackSettingToggle) takeBackSettingToggle.get()->setIsOnWithoutNotify(current->takesBackDrops);
  }
  setPopUp("settingsPopUp", true);
}

void CtrlUIManager::showLanguagesPopUp() { setPopUp("languagePopUp", true); }

void CtrlUIManager::closeLanguagesPopUp() { setPopUp("languagePopUp", false); }

void CtrlUIManager::showAdsPopUp() { setPopUp("adsPopUp", true); }

void CtrlUIManager::closeAdsPopUp(bool consent) {
  setPopUp("settingsPopUp", false);
  setPopUp("adsPopUp", false);
  // The answer is stored as 1 or 0 and saved before the event is sent, so a listener that reads
  // the key already finds the new value.
  engine::PlayerPrefs::SetInt(CtrlGame::ADS_CONSENT_KEY, consent ? 1 : 0);
  engine::PlayerPrefs::Save();
  Common::Event::EventManager::SendEvent(Events::ON_ADS_CONSENT_CHANGE, {consent});
}

void CtrlUIManager::showShopPopUp() {
  showPrices();
  showNextPiece(false);
  setPopUp("shopPopUp", true);
}

void CtrlUIManager::closePopUp() {
  showNextPiece(true);
  // One close control serves these four popups, so all are cleared without asking which is open.
  // The pause, lose and coins popups are left out because closing them involves further steps.
  for (const char* popup : {"settingsPopUp", "shopPopUp", "languagePopUp", "levelPopUp"}) setPopUp(popup, false);
}

void CtrlUIManager::showNextPiece(bool shown) {
  if (gameManager && gameManager->nextPiece) gameManager->nextPiece->SetActive(shown);
}

void CtrlUIManager::ToggleSound(bool enable) {
  if (GameSettings* current = settings()) current->hasSound = enable;
  if (CtrlSoundManager* sound = CtrlSoundManager::Instance()) sound->ToggleSounds(enable);
}

// Switching reminders on first asks whether they may be shown (a browser asks the player); a
// refusal leaves them off, and the switch shows it.
void CtrlUIManager::ToggleNotifications(bool enable) {
  GameSettings* current = settings();
  if (!current || current->hasNotifications == enable) return;
  if (!enable) {
    setNotifications(false);
    return;
  }
  platform::NotificationPermission::request([self = engine::ComponentRef<CtrlUIManager>(this)](bool granted) {
    CtrlUIManager* ui = self.get();
    if (!ui) return;
    // Switched off again while the question was open: that stands.
    if (ui->notificationSettingToggle && !ui->notificationSettingToggle.get()->isOn()) return;
    if (granted) {
      ui->setNotifications(true);
      return;
    }
    engine::Debug::LogWarning("Notifications: the browser does not let this page show notifications; reminders stay off");
    if (ui->notificationSettingToggle) ui->notificationSettingToggle.get()->setIsOnWithoutNotify(false);
  });
}

void CtrlUIManager::setNotifications(bool enable) {
  GameSettings* current = settings();
  if (!current) return;
  current->hasNotifications = enable;
  if (gameManager) gameManager->followNotificationSetting();
}

void CtrlUIManager::ToggleTakeBack(bool enable) {
  GameSettings* current = settings();
  if (!current) return;
  current->takesBackDrops = enable;
  if (gameManager) gameManager->followTakeBackSetting();
}

void CtrlUIManager::takeBack() {
  if (gameManager && gameManager->takeBackLastDrop()) setPopUp("pausePopUp", false);
}

void CtrlUIManager::ChangeLang(std::string lang) {
  LanguageManager& languages = LanguageManager::Instance();
  languages.LoadLanguage(lang);
  // Stores the language the manager reports after loading rather than the one asked for, so the
  // setting agrees with what is in use.
  if (GameSettings* current = settings()) current->language = languages.language();
}

void CtrlUIManager::openTwitter() { openPage(platform::BuildSettings::twitterUrl()); }

void CtrlUIManager::openFacebook() { openPage(platform::BuildSettings::facebookUrl()); }

void CtrlUIManager::openPrivacyPolicy() { openPage(platform::BuildSettings::privacyPolicyUrl()); }

void CtrlUIManager::openContactPage() { openPage(platform::BuildSettings::contactUrl()); }

void CtrlUIManager::openPage(const std::string& address) { platform::UrlOpener::current().OpenURL(address); }

}  // namespace Quillmoor::Ripened
