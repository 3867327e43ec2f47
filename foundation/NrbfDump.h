#pragma once

#include <string>
#include <string_view>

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
  // A stored text as the dump shows it (without the quotes around it): '"' and '\\' after a
  // backslash, control characters as "\x1b", so that no stored text reaches a terminal raw.
  static std::string escaped(std::string_view text);
};

}  // namespace Quillmoor::Ripened
