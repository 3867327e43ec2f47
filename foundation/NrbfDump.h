#pragma once

#include <string>

#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// A readable text form of a decoded graph, one member per line, indented by nesting:
//
//   Quillmoor.Ripened.GameSettings #1
//     hasSound = true
//     notifications = Quillmoor.Ripened.InGameNotifications #2
//       levelNotif = true
//
// An object or array met a second time is shown as "-> #n" instead of again.
class NrbfDump {
 public:
  static std::string toText(const NrbfValue& root);
};

}  // namespace Quillmoor::Ripened
