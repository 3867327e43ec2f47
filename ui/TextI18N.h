#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

namespace Quillmoor::Ripened {

// A label that shows the phrase of its key in the current language, in that language's font,
// and shows it again whenever the language changes (LanguageManager::LoadLanguage).
class TextI18N : public engine::Text {
 public:
  explicit TextI18N(std::string key = {}) : i18nKey(std::move(key)) {}

  void Awake() override { Refresh(); }

  // Shows the phrase of i18nKey (one alternative at random with `random`), upper-cased by the
  // language's rules with `caps`, and takes the language's font. A label last formatted shows
  // its phrase formatted with the same arguments instead.
  void Refresh();
  // Sets the key and shows its plain phrase; arguments given before are dropped.
  void updateText(std::string key);
  // Sets the key and shows its phrase formatted with the arguments ("{0}", "{1}").
  void updateText(std::string key, std::string_view arg1);
  void updateText(std::string key, std::string_view arg1, std::string_view arg2);
  // Shows the phrase of i18nKey formatted with the arguments, as it is: not upper-cased and
  // with the font unchanged. The arguments are kept, so a language change shows the phrase of
  // the new language formatted with them.
  void format(std::string_view arg1);
  void format(std::string_view arg1, std::string_view arg2);

  std::string i18nKey;
  bool caps = false;
  bool random = false;

 private:
  void showFormatted();

  std::vector<std::string> arguments_;
};

}  // namespace Quillmoor::Ripened
