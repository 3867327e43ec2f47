/*
 * Both named operations go through moveTo, which alone decides whether the mix may change, using
 * the audio source found in Awake.
 */
#include "scene/CtrlMusicManager.h"

namespace Quillmoor::Ripened {

const engine::HandlerTable& CtrlMusicManager::classHandlers() {
  static const engine::HandlerTable table = engine::HandlerTable::For<CtrlMusicManager>()
                                                .on("musicSoft", &CtrlMusicManager::musicSoft)
                                                .on("musicLoud", &CtrlMusicManager::musicLoud);
  return table;
}

void CtrlMusicManager::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

void CtrlMusicManager::musicSoft() { moveTo(softMusic); }

void CtrlMusicManager::musicLoud() { moveTo(loudMusic); }

void CtrlMusicManager::moveTo(const engine::AudioMixerSnapshot* snapshot) {
  const engine::AudioSource* source = audioSource.get();
  // A request made without a snapshot or an active source is dropped, not stored, so it has to be
  // repeated once the source is active.
  if (!snapshot || !source || !source->isActiveAndEnabled()) return;
  snapshot->TransitionTo(kTransitionSeconds);
}

}  // namespace Quillmoor::Ripened
