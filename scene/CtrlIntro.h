#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/input/Touch.h"
#include "engine/media/VideoPlayer.h"

namespace Quillmoor::Ripened {

// Runs the intro scene: the first video (videoPlayerT, visible at the start) plays for 4.6 s,
// then ChangeVideo hides it and shows the second (videoPlayerD), and 1.5 s later LoadGame
// starts loading the play scene "main_scene", which replaces the intro once it is built.
// Once the intro has played to its end, the fact is stored (kSeenKey), and from then on a tap,
// a click or a key skips it: the play scene loads at once.
class CtrlIntro final : public engine::Component, public engine::NamedOperations {
 public:
  static constexpr const char* kPlayScene = "main_scene";
  static constexpr float kChangeVideoDelay = 4.6f;
  static constexpr float kLoadGameDelay = 1.5f;
  // The stored preference that says the intro has played to its end once: 1, else missing.
  static constexpr const char* kSeenKey = "introSeen";

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  engine::ComponentRef<engine::VideoPlayer> videoPlayerT;
  engine::ComponentRef<engine::VideoPlayer> videoPlayerD;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void ChangeVideo();
  void LoadGame();

 private:
  void skip();
  void loadPlayScene();

  bool skippable_ = false;
  bool loading_ = false;
  std::optional<engine::Touch::Callbacks::Id> tapListener_;
};

}  // namespace Quillmoor::Ripened
