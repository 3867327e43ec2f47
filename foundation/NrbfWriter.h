#pragma once

#include <cstdint>
#include <vector>

#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// Writes an object graph as an [MS-NRBF] binary stream (layout in docs/nrbf-records.md).
// The root is a record object or an object array. Every object and array is written once;
// further uses refer to it by id. Throws NrbfError for a null root, a cycle, a graph deeper
// than NrbfReader accepts, or a grid whose cell count does not match its lengths.
class NrbfWriter {
 public:
  static std::vector<std::uint8_t> write(const NrbfValue& root);
};

}  // namespace Quillmoor::Ripened
