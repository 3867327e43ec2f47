#include "foundation/SettingsStore.h"

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"

namespace Quillmoor::Ripened {

std::shared_ptr<GameSettings> SettingsStore::load(engine::SystemLanguage deviceLanguage) {
  auto settings = SecurePlayerPrefs::GetObject<GameSettings>(KEY, platform::BuildSettings::settingsPassword());
  if (!settings) {
    settings = std::make_shared<GameSettings>(true, true, deviceLanguage, std::make_shared<InGameNotifications>());
  }
  if (!settings->notifications) settings->notifications = std::make_shared<InGameNotifications>();
  settings->takesBackDrops = engine::PlayerPrefs::GetInt(TAKE_BACK_KEY, 0) == 1;
  return settings;
}

bool SettingsStore::save(const GameSettings& settings) {
  SecurePlayerPrefs::SetObject(KEY, settings.toNrbf(), platform::BuildSettings::settingsPassword());
  engine::PlayerPrefs::SetInt(TAKE_BACK_KEY, settings.takesBackDrops ? 1 : 0);
  if (SecurePlayerPrefs::Save()) return true;
  engine::Debug::LogError(std::string("SettingsStore: the settings (") + KEY + ") were not stored: " +
                          engine::PlayerPrefs::WhyNotKept());
  return false;
}

}  // namespace Quillmoor::Ripened
