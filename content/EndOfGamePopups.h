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
//   LosePopUp    the won coins counting up, the multiplier on offer ("3x"), the title (coins
//                earned, then the offer), OfferButton (a video for "doubleCoins") and
//                DeclineButton (on to the lose screen)
//   CoinsPopUp   the coins counting up to the multiplied amount; Close and OkButton go on to
//                the lose screen
class EndOfGamePopups {
 public:
  static constexpr const char* kLosePopUp = "LosePopUp";
  static constexpr const char* kCoinsPopUp = "CoinsPopUp";

  static void build(const InterfaceKit& kit, engine::GameObject& canvas, Quillmoor::Ripened::CtrlUIManager& ui);
};

}  // namespace ripen::content
