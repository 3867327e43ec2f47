#pragma once

#include <cstddef>
#include <string_view>

namespace Quillmoor::Ripened {

// A social profile id as the picture cache accepts it: it names a file and a preference key,
// so it is 1 to 64 letters, digits, "_" and "-" and nothing else (no "/", no "..").
class ProfileId {
 public:
  static constexpr std::size_t kMaxLength = 64;
  static bool isSafe(std::string_view id);
};

}  // namespace Quillmoor::Ripened
