#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Quillmoor::Ripened {
class CtrlUIManager;
}  // namespace Quillmoor::Ripened

namespace ripen::content {

class InterfaceKit;

// What the desktop adds to the interface of the play scene:
//
//   QuitPopUp    children of the interface canvas: the question before quitting (Escape on
//   KeysPopUp    the home screen), QuitButton and StayButton; the list of keys (F1), a row a key
//   FocusCanvas  a canvas of its own over every other one: FocusRing, the frame round the
//                focused control, with the focus navigator; CtrlDesktopKeys on "Managers"
//                drives it
class DesktopPopups {
 public:
  static constexpr const char* kQuitPopUp = "QuitPopUp";
  static constexpr const char* kKeysPopUp = "KeysPopUp";

  static void build(const InterfaceKit& kit, engine::GameObject& canvas);
  // The focus ring and its navigator, once every screen and popup is built under `canvas`.
  static void focus(engine::World& world, engine::GameObject& managers, engine::GameObject& canvas,
                    Quillmoor::Ripened::CtrlUIManager& ui);
};

}  // namespace ripen::content
