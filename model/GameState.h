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
  // Null for anything but a well-formed GameState; a stored record without a tutorial keeps a
  // null tutorial. Values this game never writes are repaired with a log line, keeping the
  // rest: a levelProgress outside [0, 1) (NaN and infinities included) becomes 0, a negative
  // tutorial step becomes 0, or 3 when the tutorial is finished.
  static std::shared_ptr<GameState> fromNrbf(const NrbfObjectPtr& object);

 private:
  void repair();
};

}  // namespace Quillmoor::Ripened
