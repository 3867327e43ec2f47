/*
 * Answers phrase lookups from the parsed JSON kept in data_. The constructor checks only the two
 * outer objects, and the lookups rely on that when they index them. Get and GetArray both go
 * through find, which tries the language and then English, and they check the kind of value
 * afterwards, so an entry of the wrong kind shows up only when its key is asked for.
 */
#include "ui/PhraseTable.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "foundation/LenientJson.h"

namespace ripen::assets {
extern const std::string_view phraseTable;  // assets/phrases.json, compiled in
}

namespace Quillmoor::Ripened {

namespace {

std::string withLineFeeds(std::string phrase) {
  std::replace(phrase.begin(), phrase.end(), '\r', '\n');
  return phrase;
}

std::string quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

}  // namespace

PhraseTable::PhraseTable(std::string_view json) : data_(LenientJson::Parse(json)) {
  // contains has to come first: operator[] on a missing name would insert a null member here, and
  // in the const methods it is undefined behaviour.
  const auto isObjectMember = [this](const char* name) { return data_.contains(name) && data_[name].is_object(); };
  if (!data_.is_object() || !isObjectMember("languages") || !isObjectMember("phrases")) {
    throw std::invalid_argument("phrase table: needs the objects \"languages\" and \"phrases\"");
  }
}

std::string_view PhraseTable::builtInText() { return ripen::assets::phraseTable; }

bool PhraseTable::hasLanguage(std::string_view language) const {
  return data_["languages"].contains(language);
}

std::string PhraseTable::Get(std::string_view language, std::string_view key) const {
  const nlohmann::json* value = find(language, key);
  if (!value) return {};
  if (!value->is_string()) throw std::invalid_argument("phrase " + quoted(key) + " is a list of alternatives");
  return withLineFeeds(value->get<std::string>());
}

std::vector<std::string> PhraseTable::GetArray(std::string_view language, std::string_view key) const {
  const nlohmann::json* value = find(language, key);
  if (!value) return {};
  const auto isPhrase = [](const nlohmann::json& item) { return item.is_string(); };
  // all_of is true for an empty array, so an empty list passes and returns no phrases, without the
  // warning a missing key gets.
  if (!value->is_array() || !std::all_of(value->begin(), value->end(), isPhrase)) {
    throw std::invalid_argument("phrase " + quoted(key) + " is not a list of alternatives");
  }
  std::vector<std::string> phrases;
  for (const auto& item : *value) phrases.push_back(withLineFeeds(item.get<std::string>()));
  return phrases;
}

const nlohmann::json* PhraseTable::findIn(std::string_view language, std::string_view key) const {
  const nlohmann::json& phrases = data_["phrases"];
  const auto table = phrases.find(language);
  if (table == phrases.end() || !table->is_object()) return nullptr;
  const auto value = table->find(key);
  // A value of another type, such as a number or null, counts as missing, so find goes on to
  // English. A string or list ends the search even if the caller wants the other kind.
  if (value == table->end() || !(value->is_string() || value->is_array())) return nullptr;
  return &*value;
}

const nlohmann::json* PhraseTable::find(std::string_view language, std::string_view key) const {
  if (const nlohmann::json* own = findIn(language, key)) return own;
  const nlohmann::json* english = language == FallbackLanguage ? nullptr : findIn(FallbackLanguage, key);
  if (english) {
    reportOnce(language, key, "Phrase " + quoted(key) + " is missing in " + std::string(language) + "; showing English");
  } else {
    reportOnce(language, key, "Phrase " + quoted(key) + " is missing in " + std::string(language) +
                                  (language == FallbackLanguage ? "" : " and English") + "; showing nothing");
  }
  return english;
}

void PhraseTable::reportOnce(std::string_view language, std::string_view key, const std::string& line) const {
  // The separator keeps pairs apart: without it, "ab" with "c" and "a" with "bc" would share one
  // id and the second warning would be lost.
  std::string id = std::string(language) + '\n' + std::string(key);
  if (reported_.insert(std::move(id)).second) engine::Debug::LogWarning(line);
}

}  // namespace Quillmoor::Ripened
