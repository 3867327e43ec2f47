/*
 * Puts the phrase of a label's key on screen, with arguments_ deciding the path. While it is
 * empty, Refresh shows the plain phrase; once format has filled it, Refresh goes through
 * showFormatted, so a language change keeps the arguments.
 */
#include "ui/TextI18N.h"

#include "ui/CompositeFormat.h"
#include "ui/LanguageManager.h"
#include "ui/TextCase.h"

namespace Quillmoor::Ripened {

void TextI18N::Refresh() {
  LanguageManager& languages = LanguageManager::Instance();
  if (arguments_.empty()) {
    // A label whose key is not set yet (made in code, keyed afterwards) shows nothing.
    std::string phrase = i18nKey.empty() ? std::string() : random ? languages.GetRandom(i18nKey) : languages.Get(i18nKey);
    if (caps) phrase = TextCase::ToUpper(phrase, languages.language());
    setText(std::move(phrase));
  } else {
    showFormatted();
  }
  setFont(languages.GetFontName());
}

void TextI18N::updateText(std::string key) {
  i18nKey = std::move(key);
  // Must happen before Refresh, which would otherwise format the new phrase with the old
  // arguments.
  arguments_.clear();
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
  arguments_ = {std::string(arg1)};
  showFormatted();
}

void TextI18N::format(std::string_view arg1, std::string_view arg2) {
  arguments_ = {std::string(arg1), std::string(arg2)};
  showFormatted();
}

// Needs one or two stored arguments, since any count but one is read as two. The phrase comes from
// Get even when random is set.
void TextI18N::showFormatted() {
  const std::string phrase = LanguageManager::Instance().Get(i18nKey);
  setText(arguments_.size() == 1 ? CompositeFormat::Apply(phrase, {arguments_[0]})
                                 : CompositeFormat::Apply(phrase, {arguments_[0], arguments_[1]}));
}

}  // namespace Quillmoor::Ripened
