/*
 * Numbers the stages of a game model, which begins at CREATED.
 */
#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

enum class GameModelStatus : std::int32_t {
  CREATED = 0,
  INIT = 1,
  STARTED = 2,
  FINISHED = 3,
  STOPPED = 4,
};

}  // namespace Quillmoor::Ripened
