/*
 * Maps counters to their names and merged tile values to counters.
 */
#include "achievements/DAchievementField.h"

#include <array>

namespace Quillmoor::Ripened {

namespace {

// Indexed by enumerator value, so the order must follow the enum: recycleBin is 9.
constexpr std::array<std::string_view, 11> kNames{"pieces", "one", "two",    "three",      "four",     "five",
                                                  "six",    "E",   "rotate", "recycleBin", "magicWand"};

}  // namespace

std::string_view fieldName(DAchievementField field) { return kNames.at(static_cast<std::size_t>(field)); }

std::optional<DAchievementField> fieldOfTileValue(std::int32_t value) {
  // Without the bounds, 0 would become pieces and 8 rotate.
  if (value < static_cast<std::int32_t>(DAchievementField::one) || value > static_cast<std::int32_t>(DAchievementField::E)) {
    return std::nullopt;
  }
  return static_cast<DAchievementField>(value);
}

}  // namespace Quillmoor::Ripened
