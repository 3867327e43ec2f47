#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace ripen::content {

// The play scene's sounds, assets/sounds/<name>.wav, each read once per run of the program.
// As a component (the intro's), it reads the next one not yet read at each frame, the music
// first, so the play scene's build finds them read.
class PlaySceneSounds : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static Clip clip(const std::string& name);
  // Whether every sound of the play scene has been read in this run.
  static bool allRead();

  void Update() override;

 private:
  std::size_t next_ = 0;
};

}  // namespace ripen::content
