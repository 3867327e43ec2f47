#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace Quillmoor::Ripened {
class CtrlUIManager;
}  // namespace Quillmoor::Ripened

namespace ripen::content {

class InterfaceKit;

// The two popups at the end of a game, children of the interface canvas:
//
//   LosePopUp    the won coins counting up, NewHighScore (shown for a new high score), the
//                multiplier on offer ("3x"), the title (coins earned, then the offer),
//                OfferButton (a video for "doubleCoins", there while one is loaded) and
//                DeclineButton (on to the lose screen)
//   CoinsPopUp   the coins counting up to the multiplied amount; Close and OkButton go on to
//                the lose screen
//
// and what the end of a game adds to the screens built before them: GameScreen/BoardFull, the
// line over the next piece's place while the full board stays in view, and
// LoseScreen/NewHighScore under the final score.
class EndOfGamePopups {
 public:
  static constexpr const char* kLosePopUp = "LosePopUp";
  static constexpr const char* kCoinsPopUp = "CoinsPopUp";
  // How long the full board stays in view once its last merges have played.
  static constexpr float kFinalBoardSeconds = 1.5f;

  static void build(const InterfaceKit& kit, engine::GameObject& canvas, Quillmoor::Ripened::CtrlUIManager& ui);
};

}  // namespace ripen::content
