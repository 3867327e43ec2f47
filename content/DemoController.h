#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace ripen::content {

// The behaviour of the demo scene: the button counts its clicks on the label and makes the
// animated tile pulse and blip, the toggle lights it, the pulse clip reports its end, the back key
// shows on the label, and pause, resume and quit are logged. Sits on the animated object, so
// that the clip's events reach it.
class DemoController : public engine::Component, public engine::NamedOperations {
 public:
  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void setLabel(engine::Text* label) { label_ = label; }

  void onButtonClicked();
  void onToggleChanged(bool on);
  void onPulseEnd();

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  int clicks() const { return clicks_; }

 private:
  engine::Animator* animator() const;
  void showOnLabel(const std::string& text);

  engine::ComponentRef<engine::Text> label_;
  int clicks_ = 0;
};

}  // namespace ripen::content
