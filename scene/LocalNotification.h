#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Color.h"

namespace Quillmoor::Ripened {

// The game's thin wrapper over the device's local-notification service
// (platform::Notifications::current()). A desktop shows title and text; it has no accent
// colour, vibration or lights, and the game has no large icon, so those are accepted and not
// used.
class LocalNotification {
 public:
  // Keeps a reminder with the id pending, shown `delay` seconds from now, in place of any
  // earlier one with the same id.
  static void SendNotification(std::int32_t id, std::int64_t delay, const std::string& title,
                               const std::string& message, engine::Color bgColor, bool sound, bool vibrate, bool lights,
                               const std::string& bigIcon);
  // Removes the pending reminder with the id, if there is one.
  static void CancelNotification(std::int32_t id);
};

}  // namespace Quillmoor::Ripened
