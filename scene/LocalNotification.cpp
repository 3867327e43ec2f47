/*
 * Hands reminders to the device's notification service, which takes a point in time instead of a
 * delay.
 */
#include "scene/LocalNotification.h"

#include "platform/LocalClock.h"
#include "platform/Notifications.h"

namespace Quillmoor::Ripened {

void LocalNotification::SendNotification(std::int32_t id, std::int64_t delay, const std::string& title,
                                         const std::string& message, engine::Color, bool, bool, bool,
                                         const std::string&) {
  // Adds the delay to the current clock: at 1000, a delay of 60 gives a reminder for 1060.
  platform::Notifications::current().schedule(platform::Reminder{id, platform::LocalClock::now() + delay, title, message});
}

void LocalNotification::CancelNotification(std::int32_t id) { platform::Notifications::current().cancel(id); }

}  // namespace Quillmoor::Ripened
