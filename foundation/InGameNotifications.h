#pragma once

#include <memory>

#include "foundation/NrbfClass.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// The first-time hints: a flag stays true until its hint has been shown, then it is false for
// good. Stored inside GameSettings, members in this order.
class InGameNotifications {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.InGameNotifications";

  InGameNotifications() = default;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null unless the object is an InGameNotifications.
  static std::shared_ptr<InGameNotifications> fromNrbf(const NrbfObjectPtr& object);

  bool operator==(const InGameNotifications&) const = default;

  bool levelNotif = true;
  bool coinsNotif = true;
  bool ripenedNotif = true;
  bool recycleBinNotif = true;
  bool magicWandNotif = true;
  bool explosionNotif = true;
};

}  // namespace Quillmoor::Ripened
