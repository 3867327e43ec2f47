#pragma once

#include <cstdint>

namespace Quillmoor::Ripened {

// The comparisons of a condition, and the two ways a counter changes. Stored as the value.
enum class DAchievementPropertyOperator : std::int32_t {
  GREATER = 0,  // holds when value > activationValue
  LESS = 1,     // value < activationValue
  EQ = 2,       // value == activationValue
  ADD = 3,      // change: add to the counter (a condition with it never holds)
  SET = 4,      // change: replace the counter (a condition with it never holds)
};

}  // namespace Quillmoor::Ripened
