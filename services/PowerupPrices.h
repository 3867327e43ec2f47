#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// The prices of the two power-ups, in coins. The game controller keeps one; a scene may set
// other values, and every reader takes the field when it needs it.
struct PowerupPrices {
  std::int32_t recycleBin = 300;
  std::int32_t magicWand = 200;
};

}  // namespace Quillmoor::Ripened
