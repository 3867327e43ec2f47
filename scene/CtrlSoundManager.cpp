/*
 * Sends the effects through playSound, which checks the setting, uses the source at currentPlayer
 * and moves on to the next. The rotation sound bypasses that ring and replays the clip already set
 * on its own source. Awake has to run first: it collects the sources and the controller whose
 * settings soundOn reads.
 */
#include "scene/CtrlSoundManager.h"

#include <string>

#include "engine/log/Debug.h"
#include "scene/CtrlGame.h"

namespace Quillmoor::Ripened {

const engine::HandlerTable& CtrlSoundManager::classHandlers() {
  using S = CtrlSoundManager;
  static const engine::HandlerTable table = engine::HandlerTable::For<S>()
                                                .on("playSound", &S::playSound)
                                                .on("playTransformSFX", &S::playTransformSFX)
                                                .on("playRotatePiece", &S::playRotatePiece)
                                                .on("ToggleSounds", &S::ToggleSounds)
                                                .on("playPlacePiece", &S::playPlacePiece)
                                                .on("playMissplacePiece", &S::playMissplacePiece)
                                                .on("playRecycleBin", &S::playRecycleBin)
                                                .on("playUISoundIn", &S::playUISoundIn)
                                                .on("playUISoundOut", &S::playUISoundOut)
                                                .on("playUISoundNeutral", &S::playUISoundNeutral)
                                                .on("playUISoundDisabled", &S::playUISoundDisabled);
  return table;
}

void CtrlSoundManager::Awake() {
  audiosources.clear();
  for (const auto& component : gameObject().components()) {
    // Plain pointers that own nothing; they hold only as long as these components stay on the
    // object. Component order is the order of turns.
    if (auto* source = dynamic_cast<engine::AudioSource*>(component.get())) audiosources.push_back(source);
  }
  if (engine::GameObject* rotate = gameObject().findChild("RotateAudio")) {
    rotateAudiosource = rotate->GetComponent<engine::AudioSource>();
  }
  if (engine::GameObject* managers = gameObject().parent()) gameManager = managers->GetComponent<CtrlGame>();
}

// Asked at the start of each effect, so a changed setting counts from the next one and does not
// stop a sound already playing.
bool CtrlSoundManager::soundOn() const {
  const CtrlGame* game = gameManager.get();
  return game && game->settings && game->settings->hasSound;
}

void CtrlSoundManager::playSound(const Clip& clip) {
  if (!soundOn() || audiosources.empty()) return;
  // The index is a public field and Awake can rebuild the list, so a value outside the list starts
  // again at 0.
  if (currentPlayer < 0 || currentPlayer >= static_cast<int>(audiosources.size())) currentPlayer = 0;
  engine::AudioSource& source = *audiosources[static_cast<std::size_t>(currentPlayer)];
  if (clip) {
    source.Stop();
    source.setClip(clip);
    source.Play();
  }
  // The turn passes even when the clip was missing. With three sources, index 2 is followed by (2
  // + 1) % 3 = 0.
  currentPlayer = (currentPlayer + 1) % static_cast<int>(audiosources.size());
}

void CtrlSoundManager::playTransformSFX(std::int32_t value) {
  if (value < 1 || value > kTransformClips) {
    engine::Debug::LogWarning("CtrlSoundManager: no merge sound for the value " + std::to_string(value));
    return;
  }
  // Value 1 plays entry 0 and value 7 entry 6; the check above keeps the index inside the array.
  playSound(transformSFXs[static_cast<std::size_t>(value - 1)]);
}

void CtrlSoundManager::playRotatePiece() {
  engine::AudioSource* source = rotateAudiosource.get();
  if (!soundOn() || !source || !source->clip()) return;
  source->Stop();
  source->Play();
}

// Switches the ring's sources only; the player's stored setting and the rotation source are not
// touched.
void CtrlSoundManager::ToggleSounds(bool enable) {
  for (engine::AudioSource* source : audiosources) source->setEnabled(enable);
}

}  // namespace Quillmoor::Ripened
