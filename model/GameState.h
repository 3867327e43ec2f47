#pragma once

#include <cstdint>
#include <memory>

#include "model/GameTutorial.h"

namespace Quillmoor::Ripened {

// The player's lasting progress. One level is 1000 points of experience; levelProgress is
// the fraction of the next level already earned, in [0, 1).
class GameState {
 public:
  float levelProgress = 0;
  std::int32_t level = 1;
  std::int32_t highScore = 0;
  std::shared_ptr<GameTutorial> tutorial = std::make_shared<GameTutorial>();

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null for anything but a well-formed GameState, and for one whose levelProgress is not in
  // [0, 1) or whose tutorial step is negative; a stored record without a tutorial keeps a null
  // tutorial.
  static std::shared_ptr<GameState> fromNrbf(const NrbfObjectPtr& object);
};

}  // namespace Quillmoor::Ripened
