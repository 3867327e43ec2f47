#pragma once

#include <cstdint>
#include <memory>

#include "foundation/NrbfClass.h"
#include "foundation/NrbfObject.h"

namespace Quillmoor::Ripened {

// Tutorial progress: tutorialStep counts the placements made during the tutorial (0 to 3).
class GameTutorial {
 public:
  // The placements of the tutorial; a finished tutorial's step stays at this number.
  static constexpr std::int32_t STEPS = 3;

  bool hasFinished = false;
  std::int32_t tutorialStep = 0;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null for a null object; throws NrbfError for an object of another class.
  static std::shared_ptr<GameTutorial> fromNrbf(const NrbfObjectPtr& object);
};

}  // namespace Quillmoor::Ripened
