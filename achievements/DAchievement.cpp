/*
 * Converts achievements to and from stored records and tells whether their conditions hold. The
 * class description names and types the members, toNrbf fills a record under those names, and
 * fromNrbf reads them back, so a change to a member has to be made in all three. Conditions are
 * converted by their own class, one record each, and reading is strict about them: one that cannot
 * be read rejects the whole achievement.
 */
#include "achievements/DAchievement.h"

#include <algorithm>
#include <utility>

#include "foundation/NrbfArray.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"

namespace Quillmoor::Ripened {

DAchievement::DAchievement(std::string title, std::string text) : name(std::move(title)), description(std::move(text)) {}

bool DAchievement::isCompleted() const {
  return std::all_of(conditions.begin(), conditions.end(),
                     [](const DAchievementCondition& condition) { return condition.isCompleted(); });
}

const NrbfClassPtr& DAchievement::nrbfClass() {
  // The static initialiser runs once, even with several threads calling, so the class is added to
  // the registry a single time through here.
  static const NrbfClassPtr registered = [] {
    // Called first because the conditions member below refers to that class by its type name.
    DAchievementCondition::nrbfClass();
    return NrbfRegistry::global().add(
        NrbfClass(FullTypeName, {
                                    NrbfMember::string("name"),
                                    NrbfMember::string("description"),
                                    NrbfMember::string("googlePlayID"),
                                    NrbfMember::boolean("googlePlaySynced"),
                                    NrbfMember::int32("grade"),
                                    NrbfMember::int32("order"),
                                    NrbfMember::boolean("isUnlocked"),
                                    NrbfMember::boolean("isVisible"),
                                    NrbfMember::objectArray("conditions", DAchievementCondition::FullTypeName),
                                }));
  }();
  return registered;
}

NrbfObjectPtr DAchievement::toNrbf() const {
  std::vector<NrbfObjectPtr> stored;
  stored.reserve(conditions.size());
  for (const DAchievementCondition& condition : conditions) stored.push_back(condition.toNrbf());
  auto object = NrbfObject::make(nrbfClass());
  // A missing googlePlayID is written as a null value, not as an empty string, so that reading can
  // tell "no id" from an id.
  object->set("name", name)
      .set("description", description)
      .set("googlePlayID", googlePlayID ? NrbfValue(*googlePlayID) : NrbfValue())
      .set("googlePlaySynced", googlePlaySynced)
      .set("grade", grade)
      .set("order", order)
      .set("isUnlocked", isUnlocked)
      .set("isVisible", isVisible)
      .set("conditions", NrbfArray::list(DAchievementCondition::FullTypeName, std::move(stored)));
  return object;
}

std::shared_ptr<DAchievement> DAchievement::fromNrbf(const NrbfObjectPtr& object) {
  // The type is checked before any member is read, so a record of another class gives null and not
  // a half-filled achievement.
  if (!object || !object->is(FullTypeName)) return nullptr;
  // A null name or description becomes an empty string, whereas googlePlayID below keeps its
  // missing state.
  auto achievement = std::make_shared<DAchievement>(object->getString("name").value_or(""),
                                                    object->getString("description").value_or(""));
  achievement->googlePlayID = object->getString("googlePlayID");
  achievement->googlePlaySynced = object->getBool("googlePlaySynced");
  achievement->grade = object->getInt32("grade");
  achievement->order = object->getInt32("order");
  achievement->isUnlocked = object->getBool("isUnlocked");
  achievement->isVisible = object->getBool("isVisible");
  if (const NrbfArrayPtr list = object->getArray("conditions")) {
    // Only a one-dimensional array can be read as a plain list of conditions.
    if (list->rank() != 1) return nullptr;
    for (const NrbfObjectPtr& item : list->items()) {
      std::optional<DAchievementCondition> condition = DAchievementCondition::fromNrbf(item);
      // Skipping the bad condition would make the achievement easier to complete: if the only one
      // were dropped, isCompleted would be true at once.
      if (!condition) return nullptr;
      achievement->conditions.push_back(std::move(*condition));
    }
  }
  return achievement;
}

}  // namespace Quillmoor::Ripened
