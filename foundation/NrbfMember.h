#pragma once

#include <string>
#include <utility>

namespace Quillmoor::Ripened {

// The member types a record class can declare.
enum class NrbfType {
  Bool,
  Int32,  // also enumerations, written as their 32-bit value
  Float,  // single precision
  String,
  Int32Array,
  Object,       // a nested record of className, or null
  ObjectArray,  // a list or one-dimensional array of records of className (null entries allowed)
  ObjectGrid,   // a two-dimensional [i, j] grid of records of className (null cells allowed)
};

// One declared member of a record class: its name, its type and, for Object, ObjectArray and
// ObjectGrid, the class (and the library of that class) of the records it holds.
struct NrbfMember {
  static constexpr const char* kGameLibrary = "Ripen, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  NrbfMember(std::string memberName, NrbfType memberType, std::string recordClass = {},
             std::string recordLibrary = kGameLibrary)
      : name(std::move(memberName)),
        type(memberType),
        className(std::move(recordClass)),
        library(std::move(recordLibrary)) {}

  static NrbfMember boolean(std::string memberName) { return {std::move(memberName), NrbfType::Bool}; }
  static NrbfMember int32(std::string memberName) { return {std::move(memberName), NrbfType::Int32}; }
  static NrbfMember single(std::string memberName) { return {std::move(memberName), NrbfType::Float}; }
  static NrbfMember string(std::string memberName) { return {std::move(memberName), NrbfType::String}; }
  static NrbfMember int32Array(std::string memberName) { return {std::move(memberName), NrbfType::Int32Array}; }
  static NrbfMember object(std::string memberName, std::string recordClass) {
    return {std::move(memberName), NrbfType::Object, std::move(recordClass)};
  }
  static NrbfMember objectArray(std::string memberName, std::string elementClass) {
    return {std::move(memberName), NrbfType::ObjectArray, std::move(elementClass)};
  }
  static NrbfMember objectGrid(std::string memberName, std::string elementClass) {
    return {std::move(memberName), NrbfType::ObjectGrid, std::move(elementClass)};
  }

  bool operator==(const NrbfMember&) const = default;

  std::string name;
  NrbfType type;
  std::string className;
  std::string library;
};

}  // namespace Quillmoor::Ripened
