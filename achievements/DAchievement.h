#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievements/DAchievementCondition.h"
#include "foundation/NrbfClass.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// One achievement: complete when every condition holds. The levels of one counter make a
// track (DAchievementHub); the argument of ON_ACHIEVEMENT_COMPLETE. Stored as one record,
// members in this order.
class DAchievement {
 public:
  static constexpr const char* FullTypeName = "Quillmoor.Ripened.DAchievement";

  DAchievement() = default;
  explicit DAchievement(std::string title, std::string text = {});

  // True when every condition holds; an achievement without conditions is complete.
  bool isCompleted() const;

  static const NrbfClassPtr& nrbfClass();
  NrbfObjectPtr toNrbf() const;
  // Null unless the object is a DAchievement whose conditions are all DAchievementConditions
  // (a null list reads as none). Stored values are kept as stored.
  static std::shared_ptr<DAchievement> fromNrbf(const NrbfObjectPtr& object);

  bool operator==(const DAchievement&) const = default;

  std::string name;
  std::string description;
  std::optional<std::string> googlePlayID;  // nullopt: not reported to the game services
  bool googlePlaySynced = false;
  std::int32_t grade = 1;
  std::int32_t order = 1;
  bool isUnlocked = false;
  bool isVisible = true;  // an invisible achievement takes no counter changes
  std::vector<DAchievementCondition> conditions;
};

using DAchievementPtr = std::shared_ptr<DAchievement>;
// The levels of one counter, lowest first: an achievement's position is its level.
using DAchievementTrack = std::vector<DAchievementPtr>;

}  // namespace Quillmoor::Ripened
