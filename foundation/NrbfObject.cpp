/*
 * Checks values on their way into a record, so that reads need only check the declared type. The
 * constructor fills one slot per declared member in class order, so an index into the class's
 * members is also an index into values_. Calls by name go through indexOf to reach that index;
 * writes then pass through fits, typed reads through typed, and a mismatch throws NrbfError.
 */
#include "foundation/NrbfObject.h"

#include <utility>

#include "foundation/NrbfArray.h"
#include "foundation/NrbfError.h"

namespace Quillmoor::Ripened {

namespace {

// Scalars start as a real false or zero because fits refuses null for them; the remaining types
// start as null.
NrbfValue defaultValue(NrbfType type) {
  switch (type) {
    case NrbfType::Bool: return false;
    case NrbfType::Int32: return std::int32_t{0};
    case NrbfType::Float: return 0.0f;
    default: return std::monostate{};
  }
}

// Compares only the rank and the declared element class; the entries themselves are not looked at.
// A rank-1 list is refused for an ObjectGrid member even when the class name matches, because that
// member asks for rank 2.
bool holdsArrayOf(const NrbfValue& value, const NrbfMember& member, int rank) {
  const auto* array = std::get_if<NrbfArrayPtr>(&value);
  return array && (*array)->rank() == rank && (*array)->elementClass() == member.className;
}

bool fits(const NrbfMember& member, const NrbfValue& value) {
  // Null is settled first because the Object, ObjectArray and ObjectGrid cases below follow the
  // pointer they find in the value.
  if (isNull(value)) {
    return member.type != NrbfType::Bool && member.type != NrbfType::Int32 && member.type != NrbfType::Float;
  }
  switch (member.type) {
    case NrbfType::Bool: return std::holds_alternative<bool>(value);
    case NrbfType::Int32: return std::holds_alternative<std::int32_t>(value);
    case NrbfType::Float: return std::holds_alternative<float>(value);
    case NrbfType::String: return std::holds_alternative<std::string>(value);
    case NrbfType::Int32Array: return std::holds_alternative<std::vector<std::int32_t>>(value);
    case NrbfType::Object: {
      const auto* object = std::get_if<NrbfObjectPtr>(&value);
      return object && (*object)->is(member.className);
    }
    case NrbfType::ObjectArray: return holdsArrayOf(value, member, 1);
    case NrbfType::ObjectGrid: return holdsArrayOf(value, member, 2);
  }
  return false;
}

}  // namespace

NrbfObject::NrbfObject(NrbfClassPtr recordClass) : class_(std::move(recordClass)) {
  if (!class_) throw NrbfError("a record object needs a class");
  values_.reserve(class_->members.size());
  for (const auto& member : class_->members) values_.push_back(defaultValue(member.type));
}

std::size_t NrbfObject::indexOf(std::string_view member) const {
  if (auto index = class_->indexOf(member)) return *index;
  throw NrbfError("class " + class_->name + " has no member " + std::string(member));
}

NrbfObject& NrbfObject::set(std::string_view member, NrbfValue value) { return set(indexOf(member), std::move(value)); }

NrbfObject& NrbfObject::set(std::size_t index, NrbfValue value) {
  const NrbfMember& member = class_->members.at(index);
  // The check comes before the assignment, so a refused value leaves the member as it was.
  if (!fits(member, value)) {
    throw NrbfError("value of the wrong type for " + class_->name + "." + member.name);
  }
  // Whatever form of null was passed in, the slot gets a default NrbfValue.
  values_[index] = isNull(value) ? NrbfValue{} : std::move(value);
  return *this;
}

const NrbfValue& NrbfObject::get(std::string_view member) const { return values_[indexOf(member)]; }

const NrbfValue& NrbfObject::typed(std::string_view member, NrbfType type) const {
  const std::size_t index = indexOf(member);
  if (class_->members[index].type != type) {
    throw NrbfError(class_->name + "." + std::string(member) + " is read as the wrong type");
  }
  return values_[index];
}

// std::get cannot miss here: the slot starts as a bool, and set accepts nothing else for a Bool
// member. The same reasoning holds for getInt32 and getFloat.
bool NrbfObject::getBool(std::string_view member) const { return std::get<bool>(typed(member, NrbfType::Bool)); }

std::int32_t NrbfObject::getInt32(std::string_view member) const {
  return std::get<std::int32_t>(typed(member, NrbfType::Int32));
}

float NrbfObject::getFloat(std::string_view member) const { return std::get<float>(typed(member, NrbfType::Float)); }

std::optional<std::string> NrbfObject::getString(std::string_view member) const {
  const NrbfValue& value = typed(member, NrbfType::String);
  // Null comes back as nullopt, so callers can tell it from an empty string.
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::nullopt;
}

std::optional<std::vector<std::int32_t>> NrbfObject::getInt32Array(std::string_view member) const {
  const NrbfValue& value = typed(member, NrbfType::Int32Array);
  if (const auto* numbers = std::get_if<std::vector<std::int32_t>>(&value)) return *numbers;
  return std::nullopt;
}

NrbfObjectPtr NrbfObject::getObject(std::string_view member) const {
  return asObject(typed(member, NrbfType::Object));
}

NrbfArrayPtr NrbfObject::getArray(std::string_view member) const {
  const std::size_t index = indexOf(member);
  const NrbfType type = class_->members[index].type;
  if (type != NrbfType::ObjectArray && type != NrbfType::ObjectGrid) {
    throw NrbfError(class_->name + "." + std::string(member) + " is not an array of records");
  }
  return asArray(values_[index]);
}

// The class and the number of slots stay, so the object can still be read and set afterwards.
void NrbfObject::clear() {
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = defaultValue(class_->members[i].type);
}

}  // namespace Quillmoor::Ripened
