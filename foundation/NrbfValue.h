#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Quillmoor::Ripened {

class NrbfObject;
class NrbfArray;
using NrbfObjectPtr = std::shared_ptr<NrbfObject>;
using NrbfArrayPtr = std::shared_ptr<NrbfArray>;

// One member value, or the root of a whole graph. std::monostate is null (an absent string,
// int array, object or object array). Objects and object arrays have identity: the same
// pointer held in two places is written once and comes back as one shared object.
using NrbfValue = std::variant<std::monostate, bool, std::int32_t, float, std::string,
                               std::vector<std::int32_t>, NrbfObjectPtr, NrbfArrayPtr>;

inline bool isNull(const NrbfValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  if (const auto* object = std::get_if<NrbfObjectPtr>(&value)) return !*object;
  if (const auto* array = std::get_if<NrbfArrayPtr>(&value)) return !*array;
  return false;
}

// The object (or array) the value holds; null for anything else.
inline NrbfObjectPtr asObject(const NrbfValue& value) {
  const auto* object = std::get_if<NrbfObjectPtr>(&value);
  return object ? *object : nullptr;
}

inline NrbfArrayPtr asArray(const NrbfValue& value) {
  const auto* array = std::get_if<NrbfArrayPtr>(&value);
  return array ? *array : nullptr;
}

}  // namespace Quillmoor::Ripened
