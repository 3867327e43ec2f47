#include "ui/TextI18N.h"

#include "ui/CompositeFormat.h"
#include "ui/LanguageManager.h"
#include "ui/TextCase.h"

namespace Quillmoor::Ripened {

void TextI18N::Refresh() {
  LanguageManager& languages = LanguageManager::Instance();
  // A label whose key is not set yet (made in code, keyed afterwards) shows nothing.
  std::string phrase = i18nKey.empty() ? std::string() : random ? languages.GetRandom(i18nKey) : languages.Get(i18nKey);
  if (caps) phrase = TextCase::ToUpper(phrase, languages.language());
  setText(std::move(phrase));
  const auto& font = languages.GetFont();
  setFont(font ? font->name() : std::string());
}

void TextI18N::updateText(std::string key) {
  i18nKey = std::move(key);
  Refresh();
}

void TextI18N::updateText(std::string key, std::string_view arg1) {
  i18nKey = std::move(key);
  format(arg1);
}

void TextI18N::updateText(std::string key, std::string_view arg1, std::string_view arg2) {
  i18nKey = std::move(key);
  format(arg1, arg2);
}

void TextI18N::format(std::string_view arg1) {
  setText(CompositeFormat::Apply(LanguageManager::Instance().Get(i18nKey), {arg1}));
}

void TextI18N::format(std::string_view arg1, std::string_view arg2) {
  setText(CompositeFormat::Apply(LanguageManager::Instance().Get(i18nKey), {arg1, arg2}));
}

}  // namespace Quillmoor::Ripened
