/*
 * Checks how a locale name is turned into an engine language and a language into a code, and which
 * environment variable supplies the name. The first variable with a value decides, in the order
 * LANGUAGE, LC_ALL, LC_MESSAGES, LANG; with none set the language is English.
 */
#include <gtest/gtest.h>

#include "platform/DeviceLocale.h"
#include "tests/platform/EnvironmentGuard.h"

namespace {

using engine::SystemLanguage;
using platform::DeviceLocale;

TEST(DeviceLocaleTest, LocaleNamesMapToEngineLanguages) {
  // Letter case, the separator - or _, and what follows a dot or @ make no difference here.
  // Chinese depends on the rest of the name: TW or Hant gives the traditional language, CN the
  // simplified one, and a bare zh plain Chinese. C, POSIX and an empty name count as English,
  // while a name that is not recognised gives Unknown.
  const struct {
    const char* locale;
    SystemLanguage expected;
  } cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German},   {"pt_BR", SystemLanguage::Portuguese},
      {"pt-PT", SystemLanguage::Portuguese},     {"el_GR.UTF-8", SystemLanguage::Greek},
      {"es", SystemLanguage::Spanish},           {"FR_ca", SystemLanguage::French},
      {"it_IT@euro", SystemLanguage::Italian},   {"en_GB.ISO-8859-1", SystemLanguage::English},
      {"ja_JP.UTF-8", SystemLanguage::Japanese}, {"nb_NO", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian}, {"he_IL", SystemLanguage::Hebrew},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified}, {"zh", SystemLanguage::Chinese},
      {"C", SystemLanguage::English},            {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},        {"", SystemLanguage::English},
      {"kl_GL", SystemLanguage::Unknown},        {"x", SystemLanguage::Unknown},
  };
  for (const auto& test : cases) EXPECT_EQ(DeviceLocale::fromLocaleName(test.locale), test.expected) << test.locale;
}

TEST(DeviceLocaleTest, LanguageCodeIsACodeThatNamesTheSameLanguage) {
  EXPECT_EQ(DeviceLocale::languageCode(SystemLanguage::Greek), "el");
  EXPECT_EQ(DeviceLocale::languageCode(SystemLanguage::Unknown), "");
  // Counting up to Unknown reaches every other language only as long as Unknown has the highest
  // number.
  for (int number = 0; number < static_cast<int>(SystemLanguage::Unknown); ++number) {
    const auto language = static_cast<SystemLanguage>(number);
    const std::string_view code = DeviceLocale::languageCode(language);
    // A language may have no code; the others must map back to themselves, as el does to Greek.
    if (code.empty()) continue;
    EXPECT_EQ(DeviceLocale::fromLocaleName(code), language) << code;
  }
}

TEST(DeviceLocaleTest, EnvironmentOrderIsLanguageThenLcAllThenLcMessagesThenLang) {
  // The first three cases give the variables further down other languages, so a wrong order shows
  // as a wrong result. From el:de the first entry, Greek, is taken, and an empty LANGUAGE or
  // LC_ALL is passed over.
  const struct {
    const char* name;
    std::optional<std::string> language, lcAll, lcMessages, lang;
    SystemLanguage expected;
  } cases[] = {
      {"LANGUAGE first entry", "el:de", "fr_FR", "es_ES", "it_IT", SystemLanguage::Greek},
      {"empty LANGUAGE", "", "fr_FR", "es_ES", "it_IT", SystemLanguage::French},
      {"LC_MESSAGES", std::nullopt, std::nullopt, "es_ES", "it_IT", SystemLanguage::Spanish},
      {"LANG", std::nullopt, "", std::nullopt, "de_AT.UTF-8", SystemLanguage::German},
      {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
  };
  for (const auto& test : cases) {
    EnvironmentGuard environment;
    environment.set("LANGUAGE", test.language);
    environment.set("LC_ALL", test.lcAll);
    environment.set("LC_MESSAGES", test.lcMessages);
    environment.set("LANG", test.lang);
    EXPECT_EQ(DeviceLocale::language(), test.expected) << test.name;
  }
}

}  // namespace
