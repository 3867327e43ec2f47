#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/NrbfArray.h"
#include "foundation/NrbfError.h"
#include "foundation/NrbfObject.h"
#include "model/RecordsFromNrbf.h"

namespace Quillmoor::Ripened {

// Shared steps of the record conversions.
class NrbfRecord {
 public:
  static std::string className(const char* shortName) { return std::string("Quillmoor.Ripened.") + shortName; }

  // Null stays null; an object of another class is a graph that does not fit.
  static bool isAbsentOrThrow(const NrbfObjectPtr& object, const NrbfClassPtr& expected) {
    if (!object) return true;
    if (!object->is(expected->name)) throw NrbfError("expected " + expected->name + ", found " + object->className());
    return false;
  }

  // The items of a list member, spent from the reading's budget; a null list reads as empty.
  static const std::vector<NrbfObjectPtr>& listItems(const NrbfObject& object, const char* member,
                                                     RecordsFromNrbf& records) {
    static const std::vector<NrbfObjectPtr> none;
    const NrbfArrayPtr list = object.getArray(member);
    if (!list) return none;
    if (list->rank() != 1) throw NrbfError(std::string(member) + " is not a list");
    records.spend(list->items().size());
    return list->items();
  }

  template <class T, class Convert>
  static NrbfArrayPtr listOf(const std::vector<std::shared_ptr<T>>& items, const NrbfClassPtr& elementClass,
                             Convert&& convert) {
    std::vector<NrbfObjectPtr> converted;
    converted.reserve(items.size());
    for (const auto& item : items) converted.push_back(convert(item));
    return NrbfArray::list(elementClass->name, std::move(converted));
  }
};

}  // namespace Quillmoor::Ripened
