#pragma once

#include "engine/animation/StateMachineBehaviour.h"

namespace Quillmoor::Ripened {

// Attached to the animator states after which a merged tile disappears: when the state has
// been left, the tile view (the parent of the animator's object) is destroyed.
class destroyPiece final : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

}  // namespace Quillmoor::Ripened
