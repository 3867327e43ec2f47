#include "content/InterfaceAnimators.h"

#include <array>
#include <utility>

#include "content/InterfaceLayout.h"

namespace ripen::content {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Vector3;
using Clip = std::shared_ptr<const AnimationClip>;

// The show clips end at this alpha and popupHide starts from it, so both read the one constant.
constexpr float kBackdropAlpha = 0.6f;
constexpr float kCardStartScale = 0.86f;
constexpr float kCardEndScale = 0.94f;

// The card grows from 0.86 to 1.03 in the first 70 percent of the time (0.112 of 0.16 seconds) and
// then settles at 1, which gives a slight overshoot. The object is switched on at time 0 so that
// the fade and the growth can be seen.
Clip popupShow(const std::string& object) {
  auto clip = std::make_shared<AnimationClip>(object + "Show");
  clip->active(object, {{0, true}});
  clip->alpha(object + "/Backdrop", {{0, 0}, {InterfaceAnimators::kShowSeconds, kBackdropAlpha}});
  clip->scale(object + "/Card", {{0, Vector3{kCardStartScale, kCardStartScale, 1}},
                                 {InterfaceAnimators::kShowSeconds * 0.7f, Vector3{1.03f, 1.03f, 1}},
                                 {InterfaceAnimators::kShowSeconds, Vector3::one()}});
  return clip;
}

// The object stays active until the last key at 0.12 seconds; switching it off at time 0 would
// hide the fade and the shrinking.
Clip popupHide(const std::string& object) {
  auto clip = std::make_shared<AnimationClip>(object + "Hide");
  clip->active(object, {{0, true}, {InterfaceAnimators::kHideSeconds, false}});
  clip->alpha(object + "/Backdrop", {{0, kBackdropAlpha}, {InterfaceAnimators::kHideSeconds, 0}});
  clip->scale(object + "/Card",
              {{0, Vector3::one()}, {InterfaceAnimators::kHideSeconds, Vector3{kCardEndScale, kCardEndScale, 1}}});
  return clip;
}

// The notification popup showing one hint's content (or none, hidden).
Clip hintPose(const std::vector<InterfaceAnimators::Hint>& hints, const std::string& shown) {
  // Every pose sets the active flag of every hint's content, not only of the one shown, so
  // entering a state also clears what an earlier hint left on. An empty `shown` switches the whole
  // popup off and adds no fade or scale.
  const std::string popup = InterfaceAnimators::kNotificationPopUp;
  auto clip = std::make_shared<AnimationClip>("hint" + shown);
  clip->active(popup, {{0, !shown.empty()}});
  for (const auto& hint : hints) clip->active(popup + "/Card/" + hint.content, {{0, hint.content == shown}});
  if (!shown.empty()) {
    clip->alpha(popup + "/Backdrop", {{0, 0}, {InterfaceAnimators::kShowSeconds, kBackdropAlpha}});
    clip->scale(popup + "/Card", {{0, Vector3{kCardStartScale, kCardStartScale, 1}},
                                  {InterfaceAnimators::kShowSeconds, Vector3::one()}});
  }
  return clip;
}

// A hint asked for while one is shown takes its place (the same one shows again), so every
// trigger is taken as it is set and none is left to open the wrong hint later.
void addHintLayer(AnimatorController::Builder& builder, const std::vector<InterfaceAnimators::Hint>& hints) {
  builder.addLayer("notificationPopUp").addState("Hidden", hintPose(hints, ""));
  for (const auto& hint : hints) builder.addState(hint.content, hintPose(hints, hint.content));
  for (const auto& hint : hints) {
    builder.addTransition("Hidden", hint.content).when("notificationPopUp").when(hint.trigger);
    builder.addTransition(hint.content, "Hidden").whenNot("notificationPopUp");
    for (const auto& next : hints) {
      builder.addTransition(hint.content, next.content)
          .when("notificationPopUp")
          .when(next.trigger)
          .duration(InterfaceAnimators::kHintSwitchSeconds);
    }
  }
}

// The hand going from one point of the overlay to another and back to the start, in a loop.
Clip handPath(const std::string& name, engine::Vector2 from, engine::Vector2 to, bool tap) {
  // The second argument makes the clip loop. A tap ignores `to`: the hand stays at `from`, shrinks
  // to 0.8 and back within 0.6 seconds, then rests until 1.4.
  auto clip = std::make_shared<AnimationClip>(name, true);
  clip->active("Hand", {{0, true}});
  if (tap) {
    clip->position("Hand", {{0, Vector3{from.x, from.y, 0}}, {1.4f, Vector3{from.x, from.y, 0}}});
    clip->scale("Hand", {{0, Vector3::one()}, {0.3f, Vector3{0.8f, 0.8f, 1}}, {0.6f, Vector3::one()}, {1.4f, Vector3::one()}});
    return clip;
  }
  clip->position("Hand", {{0, Vector3{from.x, from.y, 0}},
                          {0.3f, Vector3{from.x, from.y, 0}},
                          {1.3f, Vector3{to.x, to.y, 0}},
                          {1.8f, Vector3{to.x, to.y, 0}}});
  // Alpha is 0 at both ends of the loop, so the hand's leap from `to` back to `from` is not seen.
  // It is fully visible while it travels, from 0.3 to 1.3 seconds.
  clip->alpha("Hand", {{0, 0}, {0.2f, 1}, {1.5f, 1}, {1.8f, 0}});
  return clip;
}

// The piece board's four cells in the holder, clockwise as the model turns them: (0, 0), (1, 0),
// (1, 1), (0, 1); a tile in column c and row r stands at local (c - 0.5, -r).
constexpr std::array<engine::Vector2, 4> kCells{{{-0.5f, 0}, {0.5f, 0}, {0.5f, -1}, {-0.5f, -1}}};
// Where the holder rests before the first turn and after each (CtrlGame::getPositionDependingOnRotation).
constexpr std::array<engine::Vector2, 5> kRests{{{0, 0}, {-0.5f, 0.5f}, {0, 1}, {0.5f, 0.5f}, {0, 0}}};
// Position keys carry all three coordinates, so the holder's depth has to be repeated in each of
// them.
constexpr float kHolderDepth = -10;

Vector3 at(engine::Vector2 point, float z) { return {point.x, point.y, z}; }

// Quarter turn `turn` (0 to 3): each tile moves on to the next cell and turns with the piece,
// so the tiles end on the cells the model gives them. At rest the holder goes to its next rest
// too; a held piece turns where it is held.
Clip rotation(const std::string& name, int turn, bool atRest) {
  const auto cell = [](int i) { return kCells[static_cast<std::size_t>(i % 4)]; };
  const float from = -90.0f * static_cast<float>(turn);
  auto clip = std::make_shared<AnimationClip>(name);
  const float t = InterfaceAnimators::kTurnSeconds;
  if (atRest) {
    clip->position("", {{0, at(kRests[static_cast<std::size_t>(turn)], kHolderDepth)},
                        {t, at(kRests[static_cast<std::size_t>(turn + 1)], kHolderDepth)}});
  }
  for (const auto& [tile, start] : {std::pair{"Piece1 (1)", 0}, std::pair{"Piece2 (1)", 1}}) {
    clip->position(tile, {{0, at(cell(start + turn), 0)}, {t, at(cell(start + turn + 1), 0)}});
    clip->rotation(tile, {{0, from}, {t, from - 90}});
  }
  return clip;
}

}  // namespace

// A popup with an empty object name gets null clips, so its layer has a parameter but nothing to
// animate. "Idle" is added before the popup and hint layers.
std::shared_ptr<const AnimatorController> InterfaceAnimators::interface(const std::vector<Popup>& popups,
                                                                        const std::vector<Hint>& hints) {
  AnimatorController::Builder builder("Interface");
  builder.addBool("notificationPopUp");
  for (const auto& hint : hints) builder.addTrigger(hint.trigger);
  builder.addState("Idle");
  for (const auto& popup : popups) {
    builder.addPopupLayer(popup.parameter, popup.object.empty() ? nullptr : popupShow(popup.object),
                          popup.object.empty() ? nullptr : popupHide(popup.object));
  }
  addHintLayer(builder, hints);
  return builder.build();
}

// The board's rows and columns are 80 units apart and y grows downwards, so y + 80 is one row
// below the centre. The x + 40 of "tut04" is 310, midway between the columns at 270 and 350.
// Transitions from any state let a step begin whichever one is playing; none leads back to "Idle".
std::shared_ptr<const AnimatorController> InterfaceAnimators::tutorial() {
  const engine::Vector2 piece = InterfaceLayout::kNextPiece;
  const engine::Vector2 board = InterfaceLayout::kBoardCentre;
  AnimatorController::Builder builder("Tutorial");
  builder.addTrigger("1").addTrigger("2").addTrigger("3").addTrigger("4");
  auto idle = std::make_shared<AnimationClip>("tutIdle");
  idle->active("Hand", {{0, false}});
  builder.addState("Idle", idle)
      .addState("tut01", handPath("tut01", piece, {board.x, board.y + 80}, false))
      .addState("tut02", handPath("tut02", piece, {board.x - 80, board.y + 80}, false))
      .addState("tut03", handPath("tut03", piece, piece, true))
      .addState("tut04", handPath("tut04", piece, {board.x + 40, board.y}, false));
  for (const char* step : {"1", "2", "3", "4"}) {
    builder.addAnyStateTransition(std::string("tut0") + step).when(step);
  }
  return builder.build();
}

// The bounce ends at scale 1, so "Idle", which has no clip, finds the icon at its normal size. The
// way back waits for the full clip.
std::shared_ptr<const AnimatorController> InterfaceAnimators::recycleBin() {
  auto bounce = std::make_shared<AnimationClip>("recycle");
  bounce->scale("Icon", {{0, Vector3::one()}, {0.12f, Vector3{1.25f, 1.25f, 1}}, {0.3f, Vector3::one()}});
  return AnimatorController::Builder("RecycleBin")
      .addTrigger("recycle")
      .addState("Idle")
      .addState("Recycle", bounce)
      .addTransition("Idle", "Recycle").when("recycle")
      .addTransition("Recycle", "Idle").exitTime(1)
      .build();
}

// The card rises from 130 units off its place in 0.25 seconds, holds for 2.7 and is gone at 3.2.
// "Idle" also keeps it inactive, so it stays hidden before the first trigger.
std::shared_ptr<const AnimatorController> InterfaceAnimators::toast() {
  auto hidden = std::make_shared<AnimationClip>("toastHidden");
  hidden->active("Card", {{0, false}});
  auto slide = std::make_shared<AnimationClip>("toast");
  slide->active("Card", {{0, true}, {3.2f, false}});
  slide->position("Card", {{0, Vector3{0, -kToastHeight, 0}},
                           {0.25f, Vector3{0, 0, 0}},
                           {2.95f, Vector3{0, 0, 0}},
                           {3.2f, Vector3{0, -kToastHeight, 0}}});
  return AnimatorController::Builder("AchievementToast")
      .addTrigger("notification")
      .addState("Idle", hidden)
      .addState("Shown", slide)
      .addTransition("Idle", "Shown").when("notification")
      .addTransition("Shown", "Idle").exitTime(1)
      .build();
}

std::vector<std::shared_ptr<const AnimationClip>> InterfaceAnimators::rotations() {
  // Clockwise on the screen, as the model turns the piece board.
  return {rotation("rotateNextPiece90", 0, true), rotation("rotateNextPiece180", 1, true),
          rotation("rotateNextPiece270", 2, true), rotation("rotateNextPiece0", 3, true),
          rotation("rotateHeldPiece90", 0, false), rotation("rotateHeldPiece180", 1, false),
          rotation("rotateHeldPiece270", 2, false), rotation("rotateHeldPiece0", 3, false)};
}

}  // namespace ripen::content
