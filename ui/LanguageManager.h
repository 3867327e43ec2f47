#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SystemLanguage.h"
#include "engine/ui/Font.h"
#include "ui/PhraseTable.h"

namespace Quillmoor::Ripened {

// The interface language: the phrase table built into the program, the current language and
// the two fonts. One object for the whole process, made on first use; not a scene object.
// Main thread only.
class LanguageManager {
 public:
  static constexpr std::string_view DefaultFontResource = "fonts/SIMPLIFICA Typeface";
  static constexpr std::string_view GreekFontResource = "fonts/ACQuinfo";

  // Made with the fonts loaded, the built-in table read and Spanish selected (the game
  // controller loads the player's language on its first frame).
  static LanguageManager& Instance();

  // Selects the language when the table lists it, otherwise English, then refreshes every
  // TextI18N of the current world, hidden ones included.
  void LoadLanguage(engine::SystemLanguage lang);
  // The same by member name ("Greek"); throws std::invalid_argument for a name that is not a
  // system language.
  void LoadLanguage(std::string_view language);

  // The phrase in the current language (falling back to English, then to ""), with line feeds
  // for carriage returns. Throws std::invalid_argument for a key that holds alternatives.
  std::string Get(std::string_view key) const;
  // The alternatives of the key (falling back to English, then to none). Throws
  // std::invalid_argument for a key that holds a single phrase.
  std::vector<std::string> GetArray(std::string_view key) const;
  // One alternative picked at random; "" when there are none.
  std::string GetRandom(std::string_view key);
  // GreekFont for Greek, DefaultFont otherwise; null when that font resource is missing.
  const std::shared_ptr<const engine::Font>& GetFont() const;
  // The resource name of GetFont() for a label (engine::Text::setFont); "" without one.
  std::string GetFontName() const;

  engine::SystemLanguage language() const { return language_; }
  const PhraseTable& data() const { return data_; }
  // Makes GetRandom repeatable (scripted runs); otherwise it is seeded from the device.
  void seedRandom(std::uint32_t seed) { random_.seed(seed); }

  std::shared_ptr<const engine::Font> DefaultFont;
  std::shared_ptr<const engine::Font> GreekFont;
  // Every phrase returned by Get and GetArray starts with "i18n: " while set (finding texts
  // that do not come from the table).
  bool debug = false;

 private:
  LanguageManager();
  void select(engine::SystemLanguage lang);
  std::string marked(std::string phrase) const;

  PhraseTable data_;
  engine::SystemLanguage language_ = engine::SystemLanguage::English;
  std::mt19937 random_;
};

}  // namespace Quillmoor::Ripened
