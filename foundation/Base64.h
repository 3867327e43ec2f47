#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Ripened {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
 public:
  static std::string encode(std::span<const std::uint8_t> bytes);
  // nullopt unless the text is canonical padded Base64: a multiple of four characters of the
  // alphabet, with at most two "=" at the end and no other characters (no white space).
  static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace Quillmoor::Ripened
