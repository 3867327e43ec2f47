#pragma once

#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/media/AudioMixerSnapshot.h"
#include "engine/media/AudioSource.h"
#include "foundation/Singleton.h"

namespace Quillmoor::Ripened {

// Moves the background music between its loud and its soft mix (two snapshots of the music
// mixer), in one second, while the music source on its own object plays.
class CtrlMusicManager : public Common::Singleton<CtrlMusicManager>, public engine::NamedOperations {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlMusicManager";
  static constexpr float kTransitionSeconds = 1;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Awake() override;

  void musicSoft();
  void musicLoud();

  const engine::AudioMixerSnapshot* loudMusic = nullptr;
  const engine::AudioMixerSnapshot* softMusic = nullptr;
  engine::ComponentRef<engine::AudioSource> audioSource;

 private:
  void moveTo(const engine::AudioMixerSnapshot* snapshot);
};

}  // namespace Quillmoor::Ripened
