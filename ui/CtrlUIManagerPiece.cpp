// CtrlUIManager: the turn of the next piece and the tutorial overlay.

#include "scene/CtrlGame.h"
#include "scene/CtrlSoundManager.h"
#include "ui/CtrlUIManager.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t kNoRotationStep = 1;
constexpr std::int32_t kRotationStep = 2;
constexpr const char* kRotationHintState = "tut03";

}  // namespace

bool CtrlUIManager::tutorialRunning() const {
  const GameModel* playing = model();
  return playing && playing->state && !playing->state->tutorial->hasFinished;
}

void CtrlUIManager::onNextPiece(BoardPtr pieceBoard) {
  // A piece resumed turned goes on with the clip after its last turn.
  pieceAngle = gameManager ? gameManager->pieceAngleOf(pieceBoard) : -1;
  // A turn still playing would move the fresh piece's tiles.
  if (engine::Animation* turn = rotatePieceAnimation.get()) turn->Stop();
  if (rotateWheel) rotateWheel->SetActive(pieceBoard && pieceBoard->GetBoardPiecesCount() == 2);
  const bool tutorial = tutorialRunning();
  if (tutorialPanel) tutorialPanel->SetActive(tutorial);
  if (tutorial) handleTutorialUI();
}

void CtrlUIManager::onRotatePiece(engine::GameObject*) {
  const GameModel* playing = model();
  if (!playing || !playing->state) return;
  const std::int32_t step = playing->state->tutorial->tutorialStep;
  if (step == kNoRotationStep) return;
  // Only a turn the game controller makes is shown: while a game runs, no recycle is under way
  // and the piece may turn.
  if (!gameManager->isPlaying() || gameManager->isRecycling() || playing->pieceRotation() != PieceRotation::Allowed) return;
  if (engine::Animator* tutorial = tutorialAnimator.get();
      tutorial && step == kRotationStep && tutorial->GetCurrentAnimatorStateInfo(0).IsName(kRotationHintState)) {
    tutorial->SetTrigger("4");
  }
  pieceAngle = pieceAngle + 1 >= static_cast<std::int32_t>(rotateAnims.size()) ? 0 : pieceAngle + 1;
  const auto& turns = gameManager->isPieceHeld() ? heldRotateAnims : rotateAnims;
  if (engine::Animation* turn = rotatePieceAnimation.get()) turn->Play(turns[static_cast<std::size_t>(pieceAngle)]);
  playUiSound(&CtrlSoundManager::playRotatePiece);
}

void CtrlUIManager::handleTutorialUI() {
  switch (model()->state->tutorial->tutorialStep) {
    case 0:
      setTrigger(tutorialAnimator, "1");
      // A tutorial started again after a restart begins on its first picture.
      if (engine::Image* picture = tutorialScreen.get()) picture->setSprite(tut01);
      break;
    case 1:
      setTrigger(tutorialAnimator, "2");
      if (engine::Image* picture = tutorialScreen.get()) picture->setSprite(tut02);
      if (rotateWheel) rotateWheel->SetActive(false);
      break;
    case 2:
      setTrigger(tutorialAnimator, "3");
      if (engine::Image* picture = tutorialScreen.get()) picture->setSprite(tut03);
      break;
    default:
      break;
  }
}

void CtrlUIManager::onDragStart(engine::GameObject*, engine::Vector3) {
  // A turn begun at rest goes on where the piece is now held.
  if (engine::Animation* turn = rotatePieceAnimation.get(); turn && pieceAngle >= 0) {
    const auto angle = static_cast<std::size_t>(pieceAngle);
    if (turn->IsPlaying(rotateAnims[angle])) turn->Play(heldRotateAnims[angle], turn->time());
  }
  if (!tutorialRunning()) return;
  if (engine::Animator* tutorial = tutorialAnimator.get()) tutorial->setEnabled(false);
  if (tutorialHand) tutorialHand->SetActive(false);
}

void CtrlUIManager::onDragStop(engine::GameObject*, engine::Vector3) {
  if (!tutorialRunning()) return;
  if (engine::Animator* tutorial = tutorialAnimator.get()) tutorial->setEnabled(true);
}

}  // namespace Quillmoor::Ripened
