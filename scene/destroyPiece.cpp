/*
 * Leaving the state destroys the tile view through the view's own world; an animator object
 * without a parent destroys nothing.
 */
#include "scene/destroyPiece.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace Quillmoor::Ripened {

void destroyPiece::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (engine::GameObject* view = animator.gameObject().parent()) view->world().Destroy(*view);
}

}  // namespace Quillmoor::Ripened
