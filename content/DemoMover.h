#pragma once

#include "engine/core/Component.h"
#include "engine/core/NamedOperations.h"

namespace ripen::content {

// Sends its object along x to +reach and back to -reach: one round when the scene starts and
// one more for each playRound while it rests (the demo's button asks for them), so that the
// scene comes to rest between clicks.
class DemoMover : public engine::Component, public engine::NamedOperations {
 public:
  static constexpr float kReach = 2;
  static constexpr float kLegSeconds = 1;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Start() override;
  // Starts a round unless one is on its way.
  void playRound();
  bool moving() const { return moving_; }

 private:
  bool moving_ = false;
};

}  // namespace ripen::content
