/*
 * Keeps the current interface language and gives out the phrases and the font for it. A language
 * change settles language_ in select first and only then refreshes the labels, because each label
 * calls back through Instance() to fetch its phrase and font name. The phrase table is asked under
 * the name of language_ at every lookup, so strings already handed out keep the old language until
 * their owner asks again.
 */
#include "ui/LanguageManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/ui/FontResources.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

namespace {

std::shared_ptr<const engine::Font> loadFont(std::string_view resource) {
  auto font = engine::FontResources::builtIn().Load(resource);
  if (!font) engine::Debug::LogWarning("No font resource '" + std::string(resource) + "'; labels use the default font");
  return font;
}

void refreshAll(engine::World& world) {
  for (TextI18N* label : world.FindObjectsOfType<TextI18N>(true)) {
    // Get and GetArray throw std::invalid_argument when a key holds the other kind of value, so
    // the catch sits inside the loop: one such label is logged and the rest still refresh.
    try {
      label->Refresh();
    } catch (const std::exception& error) {
      engine::Debug::LogError("Label '" + label->gameObject().name() + "' (" + label->i18nKey +
                              ") not refreshed: " + error.what());
    }
  }
}

}  // namespace

LanguageManager& LanguageManager::Instance() {
  // A call of Instance() during this initialisation would re-enter it, which is undefined
  // behaviour, so the constructor uses select and not LoadLanguage.
  static LanguageManager instance;
  return instance;
}

LanguageManager::LanguageManager()
    : DefaultFont(loadFont(DefaultFontResource)),
      GreekFont(loadFont(GreekFontResource)),
      data_(PhraseTable::builtInText()),
      random_(std::random_device{}()) {
  // Labels reach the manager through Instance(), so none is refreshed from here; each one
  // refreshes itself when it wakes.
  select(engine::SystemLanguage::Spanish);
}

void LanguageManager::LoadLanguage(engine::SystemLanguage lang) {
  select(lang);
  if (engine::World* world = engine::World::current()) refreshAll(*world);
}

void LanguageManager::LoadLanguage(std::string_view language) {
  const auto lang = engine::systemLanguageFromName(language);
  if (!lang) throw std::invalid_argument("'" + std::string(language) + "' is not a system language");
  LoadLanguage(*lang);
}

void LanguageManager::select(engine::SystemLanguage lang) {
  const std::string_view name = engine::systemLanguageName(lang);
  if (data_.hasLanguage(name)) {
    language_ = lang;
    return;
  }
  engine::Debug::Log("Language " + (name.empty() ? std::to_string(static_cast<int>(lang)) : std::string(name)) +
                     " is not in the phrase table; using English");
  language_ = engine::SystemLanguage::English;
}

std::string LanguageManager::Get(std::string_view key) const {
  return marked(data_.Get(engine::systemLanguageName(language_), key));
}

std::vector<std::string> LanguageManager::GetArray(std::string_view key) const {
  std::vector<std::string> phrases = data_.GetArray(engine::systemLanguageName(language_), key);
  for (std::string& phrase : phrases) phrase = marked(std::move(phrase));
  return phrases;
}

std::string LanguageManager::GetRandom(std::string_view key) {
  std::vector<std::string> phrases = GetArray(key);
  if (phrases.empty()) return {};
  // Both bounds are inclusive: three alternatives give 0 to 2. With none, size() - 1 would wrap to
  // the largest std::size_t, hence the early return above.
  std::uniform_int_distribution<std::size_t> pick(0, phrases.size() - 1);
  return std::move(phrases[pick(random_)]);
}

const std::shared_ptr<const engine::Font>& LanguageManager::GetFont() const {
  return language_ == engine::SystemLanguage::Greek ? GreekFont : DefaultFont;
}

std::string LanguageManager::GetFontName() const {
  const auto& font = GetFont();
  return font ? font->name() : std::string();
}

std::string LanguageManager::marked(std::string phrase) const { return debug ? "i18n: " + phrase : phrase; }

}  // namespace Quillmoor::Ripened
