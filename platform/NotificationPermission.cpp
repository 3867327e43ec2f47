#include "platform/NotificationPermission.h"

namespace platform {

bool NotificationPermission::granted() { return true; }

void NotificationPermission::request(std::function<void(bool granted)> answered) { answered(true); }

}  // namespace platform
