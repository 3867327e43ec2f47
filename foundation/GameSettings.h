#pragma once

#include <array>
#include <memory>

#include "engine/core/SystemLanguage.h"
#include "foundation/InGameNotifications.h"
#include "foundation/NrbfClass.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// The player's settings: sound, the reminder notification, the interface language and the
// pending first-time hints, stored as one record, members in this order; and whether a drop
// may be taken back, which came later and is stored beside the record (SettingsStore), so that
// the record stays what every build reads.
class GameSettings {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.GameSettings";

  // The supported interface languages, in this order.
  static constexpr std::array<engine::SystemLanguage, 7> Languages{
      engine::SystemLanguage::English, engine::SystemLanguage::German,     engine::SystemLanguage::Spanish,
      engine::SystemLanguage::French,  engine::SystemLanguage::Italian,    engine::SystemLanguage::Portuguese,
      engine::SystemLanguage::Greek,
  };

  // Keeps GetValidLanguage(language).
  GameSettings(bool withSound, bool withNotifications, engine::SystemLanguage inLanguage,
               std::shared_ptr<InGameNotifications> hints);

  // The language when it is one of Languages, otherwise English.
  static engine::SystemLanguage GetValidLanguage(engine::SystemLanguage language);

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null unless the object is a GameSettings. The stored language is kept as stored.
  static std::shared_ptr<GameSettings> fromNrbf(const NrbfObjectPtr& object);

  bool hasSound;
  bool hasNotifications;
  engine::SystemLanguage language;
  std::shared_ptr<InGameNotifications> notifications;  // may be null in a stored record
  bool takesBackDrops = false;                          // not a member of the record
};

}  // namespace Quillmoor::Ripened
