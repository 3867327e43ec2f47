/*
 * Finds the device language in two steps: localeName picks a locale name from the environment, and
 * fromLocaleName cuts it down to a language code and looks that up in one table. Chinese takes a
 * path of its own, because its region or script decides between three values. The table is also
 * read backwards to turn a language into a code, so the order of its rows matters.
 */
#include "platform/DeviceLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

using engine::SystemLanguage;

// ISO 639-1 codes (and the older codes glibc still knows) of the numbered languages.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 47> kLanguageCodes{{
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
}};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Chinese names its script by region ("zh_TW") or by script ("zh-Hant").
SystemLanguage chinese(std::string_view rest) {
  const std::string region = lowercase(rest);
  // Regions must match whole, but scripts only as a prefix, so a region may follow: "zh-Hant_HK"
  // arrives as "Hant_HK", becomes "hant_hk" and counts as traditional.
  if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) {
    return SystemLanguage::ChineseTraditional;
  }
  if (region == "cn" || region == "sg" || region.starts_with("hans")) return SystemLanguage::ChineseSimplified;
  // A bare "zh" arrives with an empty rest and ends here, as does a region not listed above.
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage DeviceLocale::fromLocaleName(std::string_view name) {
  // The cut has to come before the comparisons below: "C.UTF-8" becomes "C" and so counts as
  // English.
  name = name.substr(0, name.find_first_of(".@"));  // drop the codeset and the modifier
  if (name.empty() || name == "C" || name == "POSIX") return SystemLanguage::English;
  // Both separators are accepted, "_" as in "pt_BR" and "-" as in "pt-BR". Without one the
  // position is npos, so the code is the whole name and the rest is empty.
  const std::size_t separator = name.find_first_of("_-");
  const std::string code = lowercase(name.substr(0, separator));
  const std::string_view rest = separator == std::string_view::npos ? std::string_view{} : name.substr(separator + 1);
  if (code == "zh") return chinese(rest);
  for (const auto& [iso, language] : kLanguageCodes) {
    if (iso == code) return language;
  }
  return SystemLanguage::Unknown;
}

std::string DeviceLocale::localeName() {
  // A variable that is set but empty counts as unset. From "de:en" only "de" is used; a list that
  // starts with a colon has an empty first entry and falls through to the variables below.
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view first(list);
    first = first.substr(0, first.find(':'));
    if (!first.empty()) return std::string(first);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

std::string_view DeviceLocale::languageCode(SystemLanguage language) {
  // The first row with the language wins, so where several codes share one, the table's order
  // picks the answer: Hebrew gives "he" and not "iw", Indonesian "id", Norwegian "no" and
  // SerboCroatian "sh".
  for (const auto& [iso, numbered] : kLanguageCodes) {
    if (numbered == language) return iso;
  }
  return {};
}

// With none of the variables set the name is empty, which fromLocaleName turns into English.
SystemLanguage DeviceLocale::language() { return fromLocaleName(localeName()); }

}  // namespace platform
