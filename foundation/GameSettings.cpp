#include "foundation/GameSettings.h"

#include <algorithm>
#include <cstdint>

#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"

namespace Quillmoor::Ripened {

GameSettings::GameSettings(bool withSound, bool withNotifications, engine::SystemLanguage inLanguage,
                           std::shared_ptr<InGameNotifications> hints)
    : hasSound(withSound),
      hasNotifications(withNotifications),
      language(GetValidLanguage(inLanguage)),
      notifications(std::move(hints)) {}

engine::SystemLanguage GameSettings::GetValidLanguage(engine::SystemLanguage language) {
  const bool supported = std::find(Languages.begin(), Languages.end(), language) != Languages.end();
  return supported ? language : engine::SystemLanguage::English;
}

const NrbfClassPtr& GameSettings::nrbfClass() {
  static const NrbfClassPtr registered = [] {
    InGameNotifications::nrbfClass();
    return NrbfRegistry::global().add(NrbfClass(FullTypeName, {
                                                                  NrbfMember::boolean("hasSound"),
                                                                  NrbfMember::boolean("hasNotifications"),
                                                                  NrbfMember::int32("language"),
                                                                  NrbfMember::object("notifications", InGameNotifications::FullTypeName),
                                                              }));
  }();
  return registered;
}

NrbfObjectPtr GameSettings::toNrbf() const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("hasSound", hasSound)
      .set("hasNotifications", hasNotifications)
      .set("language", static_cast<std::int32_t>(language))
      .set("notifications", notifications ? notifications->toNrbf() : nullptr);
  return object;
}

std::shared_ptr<GameSettings> GameSettings::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(FullTypeName)) return nullptr;
  auto settings = std::make_shared<GameSettings>(object->getBool("hasSound"), object->getBool("hasNotifications"),
                                                 engine::SystemLanguage::English,
                                                 InGameNotifications::fromNrbf(object->getObject("notifications")));
  settings->language = static_cast<engine::SystemLanguage>(object->getInt32("language"));
  return settings;
}

}  // namespace Quillmoor::Ripened
