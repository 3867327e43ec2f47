#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/core/NamedOperations.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "foundation/Singleton.h"

namespace Quillmoor::Ripened {

class CtrlGame;

// Plays the game's short sound effects through a ring of audio sources on its own object, so
// that quick successive effects do not cut each other off: with n sources the n most recent
// effects sound together. Every effect is gated by the player's sound setting
// (CtrlGame::settings->hasSound); without settings yet, nothing plays.
class CtrlSoundManager : public Common::Singleton<CtrlSoundManager>, public engine::NamedOperations {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.CtrlSoundManager";
  static constexpr int kTransformClips = 7;

  using Clip = std::shared_ptr<const engine::AudioClip>;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  // Collects the sources of its object, the "RotateAudio" child's source and the game
  // controller on its parent ("Managers").
  void Awake() override;

  // A missing clip plays nothing.
  void playSound(const Clip& clip);
  // transformSFXs[value - 1] for the values 1 to 7; another value is logged and plays nothing.
  void playTransformSFX(std::int32_t value);
  void playRotatePiece();
  void ToggleSounds(bool enable);

  void playPlacePiece() { playSound(placePiece); }
  void playMissplacePiece() { playSound(missplacePiece); }
  void playRecycleBin() { playSound(recycleBin); }
  void playUISoundIn() { playSound(uiIn); }
  void playUISoundOut() { playSound(uiOut); }
  void playUISoundNeutral() { playSound(uiNeutral); }
  void playUISoundDisabled() { playSound(uiDisabled); }

  std::vector<engine::AudioSource*> audiosources;
  engine::ComponentRef<engine::AudioSource> rotateAudiosource;
  std::array<Clip, kTransformClips> transformSFXs{};
  Clip uiIn, uiOut, uiNeutral, uiDisabled;
  Clip placePiece;
  Clip missplacePiece;
  Clip recycleBin;
  int currentPlayer = 0;
  engine::ComponentRef<CtrlGame> gameManager;

 private:
  bool soundOn() const;
};

}  // namespace Quillmoor::Ripened
