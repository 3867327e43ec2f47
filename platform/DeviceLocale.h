#pragma once

#include <string>
#include <string_view>

#include "engine/core/SystemLanguage.h"

namespace platform {

// The device language, taken from the locale environment.
class DeviceLocale {
 public:
  // The language of localeName().
  static engine::SystemLanguage language();
  // The first non-empty of LANGUAGE (its first colon-separated entry), LC_ALL, LC_MESSAGES, LANG.
  static std::string localeName();
  // "de_DE.UTF-8" -> German, "pt-BR" -> Portuguese, "zh_TW" -> ChineseTraditional;
  // "C", "POSIX" and "" -> English; a language without a number -> Unknown.
  static engine::SystemLanguage fromLocaleName(std::string_view name);
  // The ISO 639-1 code of a language ("el" for Greek); empty for Unknown, ChineseSimplified and
  // ChineseTraditional.
  static std::string_view languageCode(engine::SystemLanguage language);
};

}  // namespace platform
