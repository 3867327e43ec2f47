/*
 * Fixes the one-byte tags that mark records, member types, primitives and array shapes in the
 * stream, and maps a member's NrbfType to the tag its class record carries. The numbers are part
 * of the stream format, so renumbering one makes existing streams unreadable.
 */
#pragma once

#include <cstdint>

#include "foundation/NrbfMember.h"

namespace Quillmoor::Ripened {

// The enumerations of the [MS-NRBF] record layout that the writer and the reader use.
enum class NrbfRecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class NrbfBinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// How a class record describes a member of that type.
constexpr NrbfBinaryType binaryTypeOf(NrbfType type) {
  switch (type) {
    case NrbfType::Bool:
    case NrbfType::Int32:
    // These three share one tag; the NrbfPrimitiveType byte written later in the class record
    // tells them apart.
    case NrbfType::Float: return NrbfBinaryType::Primitive;
    case NrbfType::String: return NrbfBinaryType::String;
    case NrbfType::Int32Array: return NrbfBinaryType::PrimitiveArray;
    case NrbfType::ObjectArray: return NrbfBinaryType::ObjectArray;
    case NrbfType::Object:
    // A grid goes out as Class because, like a single object, it is described by a type name and a
    // library id.
    case NrbfType::ObjectGrid: break;
  }
  return NrbfBinaryType::Class;
}

enum class NrbfPrimitiveType : std::uint8_t {
  Boolean = 1,
  Int32 = 8,
  Single = 11,
};

enum class NrbfArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
};

}  // namespace Quillmoor::Ripened
