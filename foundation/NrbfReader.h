#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundation/NrbfRegistry.h"
#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// Reads a stream written by NrbfWriter back into an object graph. Only registered classes with
// exactly their registered members are accepted; every length and count is checked against the
// bytes left and against the limits below. Anything else (truncated, damaged, unknown records,
// dangling or mistyped references, cycles, trailing bytes) reads as std::nullopt, with the
// reason in *error when given.
class NrbfReader {
 public:
  struct Limits {
    std::size_t maxBytes = 32u << 20;
    std::size_t maxDepth = 64;           // nesting of objects and arrays below the root
    std::size_t maxRecords = 1u << 18;   // objects, arrays and strings
    std::size_t maxElements = 1u << 20;  // array entries and members, all together
  };

  static std::optional<NrbfValue> read(std::span<const std::uint8_t> bytes,
                                       const NrbfRegistry& registry = NrbfRegistry::global(),
                                       std::string* error = nullptr);
  static std::optional<NrbfValue> read(std::span<const std::uint8_t> bytes, const NrbfRegistry& registry,
                                       const Limits& limits, std::string* error);
};

}  // namespace Quillmoor::Ripened
