#pragma once

#include <string>
#include <string_view>

#include "engine/core/SystemLanguage.h"

namespace Quillmoor::Ripened {

// Case mapping by the rules of a language (ICU): German "ß" becomes "SS", Greek capitals drop
// their accents ("Ρυθμίσεις" -> "ΡΥΘΜΙΣΕΙΣ"), Turkish "i" becomes "İ".
class TextCase {
 public:
  // UTF-8 in and out; bytes that are not UTF-8 come out as U+FFFD.
  static std::string ToUpper(std::string_view utf8, engine::SystemLanguage language);
};

}  // namespace Quillmoor::Ripened
