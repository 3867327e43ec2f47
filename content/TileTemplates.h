#pragma once

#include <array>
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Template.h"

namespace ripen::content {

// The seven tile templates of the play scene (value 1 to 6 and "E") with their animators.
//
//   <root>            CtrlPiece; Animation "appear" (plays as the view is made) and "blast"
//     shadow          [inactive] the drop shadow of a dragged piece
//     background      Animator "TileBackground" ("TileBackgroundE" on the E; disabled until a merge),
//                     turned by the slide direction
//       body          the coloured tile; the slides move it along the turned x axis
//     icon            Animator "TileIcon" or "TileIconE" (disabled until a merge): the symbol
//     NotificationIcn [inactive] "E" only: the attention mark
//     Canvas          [inactive] "E" only: world-space canvas of the hint
//       Button        the hint button ("?")
//
// Triggers: "transform" (the merge target), "1", "1.5", "2" (slides), "combo" (a quicker
// transform when another merge follows), "newmerge" (ends a playing transform early). The
// slides of the icon carry destroyPiece; the icon of the target returns to "Idle" when the
// transform is over. The "E" target's transform is the explosion: its clip calls bombPieces
// and its state carries destroyPiece (nothing replaces an exploded tile). An "E" hides its
// hint and mark as it slides or explodes. The root's Animation has "appear" and the blast
// (CtrlPiece::kBlastClip), which a tile in an explosion's blast square plays until the bomb.
class TileTemplates {
 public:
  static constexpr float kSlideSecondsAtSpeed1 = 0.3f;
  static constexpr float kTransformSeconds = 0.4f;
  static constexpr float kComboTransformSeconds = 0.28f;
  static constexpr float kExplosionSeconds = 0.5f;
  static constexpr float kBombAtSeconds = 0.25f;
  // A tile of the blast square holds this long, then swells and fades out until the bomb.
  static constexpr float kBlastHitSeconds = 0.1f;
  static constexpr float kAppearSeconds = 0.2f;

  // By value - 1.
  static std::array<engine::Template, 7> all();
  static engine::Template forValue(int value);
  // A tile that only shows its value, the body and the symbol, without controller or animators
  // (the replay's board).
  static engine::Template stillForValue(int value);

  static std::shared_ptr<const engine::AnimatorController> backgroundController();
  static std::shared_ptr<const engine::AnimatorController> explodingBackgroundController();
  static std::shared_ptr<const engine::AnimatorController> iconController();
  static std::shared_ptr<const engine::AnimatorController> explodingIconController();
};

}  // namespace ripen::content
