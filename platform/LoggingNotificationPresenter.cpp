/*
 * Writes a reminder's id, title and text to the debug log and always reports it as shown.
 */
#include "platform/LoggingNotificationPresenter.h"

#include <string>

#include "engine/log/Debug.h"

namespace platform {

bool LoggingNotificationPresenter::show(const Reminder& reminder) {
  engine::Debug::Log("Notification " + std::to_string(reminder.id) + ": " + reminder.title + ": " + reminder.text);
  return true;
}

}  // namespace platform
