/*
 * Converts between language numbers and names through one array, whose order must therefore match
 * the numbering of SystemLanguage.
 */
#include "engine/core/SystemLanguage.h"

#include <array>

namespace engine {

namespace {

// Indexed by the language's number.
constexpr std::array<std::string_view, 43> kNames{
    "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian",     "Catalan",           "Chinese",
    "Czech",     "Danish",    "Dutch",      "English",    "Estonian",      "Faroese",           "Finnish",
    "French",    "German",    "Greek",      "Hebrew",     "Hungarian",     "Icelandic",         "Indonesian",
    "Italian",   "Japanese",  "Korean",     "Latvian",    "Lithuanian",    "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian",    "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",   "Thai",      "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view systemLanguageName(SystemLanguage language) {
  const auto index = static_cast<std::int32_t>(language);
  // The signed index lets negative values be rejected before the cast to size_t. Number 10 gives
  // "English", while 43 is past the end and gives an empty view.
  if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(index)];
}

// The match is exact, including case. "Unknown" is an entry like the others and yields its value,
// 42; only a name outside the array gives nullopt.
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

}  // namespace engine
