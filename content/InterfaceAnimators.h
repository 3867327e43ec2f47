#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace ripen::content {

// The animators of the play scene's interface: their controllers and clips.
class InterfaceAnimators {
 public:
  // A popup of the interface animator: its bool and its object, a child of the canvas holding
  // "Backdrop" and "Card".
  struct Popup {
    std::string parameter;
    std::string object;
  };
  // A hint of the notification popup: its trigger and the child of "NotificationPopUp/Card"
  // that shows it.
  struct Hint {
    std::string trigger;
    std::string content;
  };
  static constexpr const char* kNotificationPopUp = "NotificationPopUp";

  // Every popup bool is a popup layer; the hints are one layer that shows the content chosen by
  // the last trigger while "notificationPopUp" is true, also when a hint is asked for while
  // another one is shown (a crossfade of kHintSwitchSeconds).
  static std::shared_ptr<const engine::AnimatorController> interface(const std::vector<Popup>& popups,
                                                                     const std::vector<Hint>& hints);
  // Triggers "1" to "4" pick the states "tut01" to "tut04"; each moves "Hand" in a loop.
  static std::shared_ptr<const engine::AnimatorController> tutorial();
  // The trigger "recycle" bounces "Icon" once.
  static std::shared_ptr<const engine::AnimatorController> recycleBin();
  // The trigger "notification" slides "Card" in, holds it and slides it out.
  static std::shared_ptr<const engine::AnimatorController> toast();
  // The quarter turns of the next piece, played on its holder: "rotateNextPiece90", "...180",
  // "...270" and "...0". They move the tile views "Piece1 (1)" and "Piece2 (1)" on to their next
  // cells of the piece board, turning them, and the holder to its next rest position. The same
  // turns of a piece held over the board, "rotateHeldPiece90" to "...0", leave the holder where
  // it is.
  static std::vector<std::shared_ptr<const engine::AnimationClip>> rotations();

  static constexpr float kShowSeconds = 0.16f;
  static constexpr float kHideSeconds = 0.12f;
  static constexpr float kTurnSeconds = 0.12f;
  static constexpr float kHintSwitchSeconds = 0.16f;
  // The achievement toast's card: its top edge below the top of the screen and its height, room
  // for the title and a description of two lines. It slides in from just out of sight.
  static constexpr float kToastTop = 18;
  static constexpr float kToastCardHeight = 118;
  static constexpr float kToastHeight = kToastTop + kToastCardHeight;
};

}  // namespace ripen::content
