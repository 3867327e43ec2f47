#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quillmoor::Ripened {

// The graph service's answer that describes a profile picture: a JSON object whose member
// "data" holds the picture's address as the string "url".
class PictureDescription {
 public:
  // The address; nothing when the answer is not JSON or holds no string at data.url.
  static std::optional<std::string> pictureUrl(std::string_view answer);
};

}  // namespace Quillmoor::Ripened
