#pragma once

#include "engine/core/Component.h"

namespace ripen::content {

// Sends its object back and forth along x, between -reach and +reach, with tweens.
class DemoMover : public engine::Component {
 public:
  static constexpr float kReach = 2;
  static constexpr float kLegSeconds = 1;

  void Start() override;

 private:
  void playRound();
};

}  // namespace ripen::content
