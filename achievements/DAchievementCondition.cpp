/*
 * Evaluates a condition, resets its counter and converts it to and from a stored record. The
 * record layout comes from nrbfClass, and toNrbf and fromNrbf address its members by name, so a
 * renamed or added member has to be changed in all three. Enumerations travel as their int32
 * values.
 */
#include "achievements/DAchievementCondition.h"

#include <utility>

#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"

namespace Quillmoor::Ripened {

// The lifetime stays PLAY and the counter 0 until the caller assigns them, as fromNrbf does for
// both.
DAchievementCondition::DAchievementCondition(std::string watched, std::int32_t initial,
                                             DAchievementPropertyOperator comparison, std::int32_t threshold)
    : prop(std::move(watched)), initialValue(initial), operation(comparison), activationValue(threshold) {}

bool DAchievementCondition::isCompleted() const {
  switch (operation) {
    case DAchievementPropertyOperator::GREATER: return value > activationValue;
    case DAchievementPropertyOperator::LESS: return value < activationValue;
    case DAchievementPropertyOperator::EQ: return value == activationValue;
    case DAchievementPropertyOperator::ADD:
    case DAchievementPropertyOperator::SET: return false;
  }
  // Reached only when operation holds a number outside the enumeration, which fromNrbf can produce
  // because it casts without a range check.
  return false;
}

void DAchievementCondition::reset() { value = initialValue; }

const NrbfClassPtr& DAchievementCondition::nrbfClass() {
  // The class is registered on the first call, and later calls return the same pointer.
  static const NrbfClassPtr registered = NrbfRegistry::global().add(NrbfClass(FullTypeName, {
                                                                                                NrbfMember::string("prop"),
                                                                                                NrbfMember::int32("initialValue"),
                                                                                                NrbfMember::int32("value"),
                                                                                                NrbfMember::int32("operation"),
                                                                                                NrbfMember::int32("activationValue"),
                                                                                                NrbfMember::int32("lifetime"),
                                                                                            }));
  return registered;
}

// Writes both initialValue and value, so that a counter can still be reset correctly after a
// reload.
NrbfObjectPtr DAchievementCondition::toNrbf() const {
  auto object = NrbfObject::make(nrbfClass());
  object->set("prop", prop)
      .set("initialValue", initialValue)
      .set("value", value)
      .set("operation", static_cast<std::int32_t>(operation))
      .set("activationValue", activationValue)
      .set("lifetime", static_cast<std::int32_t>(lifetime));
  return object;
}

std::optional<DAchievementCondition> DAchievementCondition::fromNrbf(const NrbfObjectPtr& object) {
  // The null test comes first, so a null object gives nullopt instead of being dereferenced.
  if (!object || !object->is(FullTypeName)) return std::nullopt;
  // If no prop text is available the name becomes empty, which equals none of the counter names,
  // so no game event changes such a condition.
  DAchievementCondition condition(object->getString("prop").value_or(""), object->getInt32("initialValue"),
                                  static_cast<DAchievementPropertyOperator>(object->getInt32("operation")),
                                  object->getInt32("activationValue"));
  // The constructor takes no current counter, so the progress has to be restored here; otherwise
  // each load would start again from 0.
  condition.value = object->getInt32("value");
  condition.lifetime = static_cast<DAchievementLifetime>(object->getInt32("lifetime"));
  return condition;
}

}  // namespace Quillmoor::Ripened
