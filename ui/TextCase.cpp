/*
 * Upper-cases UTF-8 text with ICU, converting to UTF-16 and back, under the locale of the given
 * language's code.
 */
#include "ui/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/DeviceLocale.h"

namespace Quillmoor::Ripened {

std::string TextCase::ToUpper(std::string_view utf8, engine::SystemLanguage language) {
  const std::string code(platform::DeviceLocale::languageCode(language));
  // The root locale has the rules that all languages share.
  const icu::Locale locale = code.empty() ? icu::Locale::getRoot() : icu::Locale(code.c_str());
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string upper;
  // toUpper changes text in place, and toUTF8String appends to upper, which therefore has to start
  // empty.
  text.toUpper(locale).toUTF8String(upper);
  return upper;
}

}  // namespace Quillmoor::Ripened
