#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// When a condition's counter goes back to its initial value. Stored as the value.
enum class DAchievementLifetime : std::int32_t {
  APPLICATION = 0,  // never
  SESSION = 1,      // declared for the stored format; nothing resets it
  PLAY = 2,         // by DAchievementHub::resetLifetimePlayAchievements
};

}  // namespace Quillmoor::Ripened
