#pragma once

#include <string>

namespace engine {
class World;
}

namespace ripen::app {

// What the play scene's interface shows, as text for headless dumps. Both are empty when the
// world has no screens controller (another scene).
class ScreensDump {
 public:
  // The screens shown (home, game, lose, tutorial), the popups open (their bools on the interface
  // animator, in the order the back key closes them) and the hint the notification popup shows:
  //   screens game tutorial
  //   popups settingsPopUp languagePopUp
  //   hint none
  static std::string screens(engine::World& world);
  // The score counter as the game screen displays it at this frame: "score 120".
  static std::string score(engine::World& world);
  // The keyboard's focus: the focused control's path and whether its ring shows,
  // "focus Canvas/HomeScreen/PlayButton shown", or "focus none"; empty without a navigator.
  static std::string focus(engine::World& world);
};

}  // namespace ripen::app
