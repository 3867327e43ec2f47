#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "achievements/DAchievementLifetime.h"
#include "achievements/DAchievementPropertyOperator.h"
#include "foundation/NrbfClass.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// One condition of an achievement: the counter `prop` compared with `activationValue` by
// `operation`. Stored as one record, members in this order.
class DAchievementCondition {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.DAchievementCondition";

  // The counter starts at 0, not at initialValue.
  DAchievementCondition(std::string watched, std::int32_t initial, DAchievementPropertyOperator comparison,
                        std::int32_t threshold);

  // The comparison of `operation`; false for ADD, SET and any stored value outside the enumeration.
  bool isCompleted() const;
  // The counter back to initialValue.
  void reset();

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Nullopt unless the object is a DAchievementCondition. Stored values are kept as stored.
  static std::optional<DAchievementCondition> fromNrbf(const NrbfObjectPtr& object);

  bool operator==(const DAchievementCondition&) const = default;

  std::string prop;
  std::int32_t initialValue;
  std::int32_t value = 0;
  DAchievementPropertyOperator operation;
  std::int32_t activationValue;
  DAchievementLifetime lifetime = DAchievementLifetime::PLAY;
};

}  // namespace Quillmoor::Ripened
