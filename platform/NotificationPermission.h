#pragma once

#include <functional>

namespace platform {

// Whether the game may put reminders in front of the player. A desktop always lets it; a
// browser lets a page only once the player has allowed it, and asks only in answer to the
// player's own gesture (NotificationPermission.web.cpp). Both are for the main thread only.
class NotificationPermission {
 public:
  // True when reminders can be shown now, without asking.
  static bool granted();
  // Asks, where asking is needed, and calls `answered` on the main thread with the answer: at
  // once when nothing is to be asked, else when the player has answered (a dismissed question
  // is a refusal). A question still open is answered no more once another is asked.
  static void request(std::function<void(bool granted)> answered);
};

}  // namespace platform
