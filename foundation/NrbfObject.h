#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NrbfClass.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// One record instance of the generic object model: its class and one value per declared
// member. Every member starts at its type's default (false, 0, 0.0f, null). Setting or
// reading a member that the class does not declare, or a value of the wrong type, throws
// NrbfError: that is a mistake in a record's conversion code, never a property of stored data.
//
// Record classes convert to and from this model with the same three members each:
//
//   class GameTutorial {
//    public:
//     // The class description; registers it (and the classes of its members, first) in
//     // NrbfRegistry::global() on first use.
//     static const NrbfClassPtr& nrbfClass();
//     NrbfObjectPtr toNrbf() const;
//     // Null unless `object` is a GameTutorial.
//     static std::shared_ptr<GameTutorial> fromNrbf(const NrbfObjectPtr& object);
//   };
//
// Records that share sub-objects (tiles) convert through an NrbfIdentityMap so that a shared
// object becomes one shared object on the other side as well.
class NrbfObject {
 public:
  explicit NrbfObject(NrbfClassPtr recordClass);
  static NrbfObjectPtr make(NrbfClassPtr recordClass) { return std::make_shared<NrbfObject>(std::move(recordClass)); }

  const NrbfClass& recordClass() const { return *class_; }
  const NrbfClassPtr& recordClassPtr() const { return class_; }
  const std::string& className() const { return class_->name; }
  bool is(std::string_view className) const { return class_->name == className; }

  NrbfObject& set(std::string_view member, NrbfValue value);
  NrbfObject& set(std::size_t index, NrbfValue value);
  const NrbfValue& get(std::string_view member) const;
  const std::vector<NrbfValue>& values() const { return values_; }

  // Typed reads: the member must be declared with that type.
  bool getBool(std::string_view member) const;
  std::int32_t getInt32(std::string_view member) const;
  float getFloat(std::string_view member) const;
  std::optional<std::string> getString(std::string_view member) const;
  std::optional<std::vector<std::int32_t>> getInt32Array(std::string_view member) const;
  NrbfObjectPtr getObject(std::string_view member) const;
  NrbfArrayPtr getArray(std::string_view member) const;  // ObjectArray and ObjectGrid members

  // Sets every member back to null or its default; breaks reference cycles of a half-built graph.
  void clear();

 private:
  std::size_t indexOf(std::string_view member) const;
  const NrbfValue& typed(std::string_view member, NrbfType type) const;

  NrbfClassPtr class_;
  std::vector<NrbfValue> values_;
};

}  // namespace Quillmoor::Ripened
