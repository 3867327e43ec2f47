#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace ripen::content {

class InterfaceKit;

// The social panel of "main_scene": a control on the home screen opens it; the object
// "SocialPanel" on the canvas carries the CtrlUiPanelFb and holds
//
//   PanelFB           the panel: a dimming backdrop and its card with the close control, the
//                     small user block (picture and name), the large user picture, the
//                     description, the main button, the claim button with the reward star
//                     (the claim animation plays on the card) and the five friend pictures
//
// Docs: docs/social-panel.md.
class SocialPanelInterface {
 public:
  static void build(const InterfaceKit& kit, engine::GameObject& canvas, engine::GameObject& homeScreen);
  static constexpr float kClaimSeconds = 0.6f;
};

}  // namespace ripen::content
