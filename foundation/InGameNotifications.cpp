#include "foundation/InGameNotifications.h"

#include <array>

#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"

namespace Quillmoor::Ripened {

namespace {

using Flag = bool InGameNotifications::*;

struct FlagMember {
  const char* name;
  Flag flag;
};

constexpr std::array<FlagMember, 6> kFlags{{
    {"levelNotif", &InGameNotifications::levelNotif},
    {"coinsNotif", &InGameNotifications::coinsNotif},
    {"ripenedNotif", &InGameNotifications::ripenedNotif},
    {"recycleBinNotif", &InGameNotifications::recycleBinNotif},
    {"magicWandNotif", &InGameNotifications::magicWandNotif},
    {"explosionNotif", &InGameNotifications::explosionNotif},
}};

}  // namespace

const NrbfClassPtr& InGameNotifications::nrbfClass() {
  static const NrbfClassPtr registered = [] {
    std::vector<NrbfMember> members;
    for (const auto& entry : kFlags) members.push_back(NrbfMember::boolean(entry.name));
    return NrbfRegistry::global().add(NrbfClass(FullTypeName, std::move(members)));
  }();
  return registered;
}

NrbfObjectPtr InGameNotifications::toNrbf() const {
  auto object = NrbfObject::make(nrbfClass());
  for (const auto& entry : kFlags) object->set(entry.name, this->*entry.flag);
  return object;
}

std::shared_ptr<InGameNotifications> InGameNotifications::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(FullTypeName)) return nullptr;
  auto notifications = std::make_shared<InGameNotifications>();
  for (const auto& entry : kFlags) (*notifications).*entry.flag = object->getBool(entry.name);
  return notifications;
}

}  // namespace Quillmoor::Ripened
