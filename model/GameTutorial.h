#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// Tutorial progress: tutorialStep counts the placements made during the tutorial (0 to 3).
class GameTutorial {
 public:
  bool hasFinished = false;
  std::int32_t tutorialStep = 0;
};

}  // namespace Quillmoor::Ripened
