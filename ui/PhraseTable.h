#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Ripened {

// The phrase table: {"languages": {name: own name, ...}, "phrases": {name: {key: value}}},
// languages by their system-language member names. A value is a phrase or a list of
// alternatives. A key missing in a language falls back to English, then to nothing; each
// fallback is logged once per key and language. Carriage returns come out as line feeds.
// Main thread only.
class PhraseTable {
 public:
  static constexpr std::string_view FallbackLanguage = "English";

  // Read leniently (raw line feeds and carriage returns inside strings, comments). Throws
  // nlohmann::json::parse_error for a text that is not JSON, std::invalid_argument for JSON
  // without the "languages" and "phrases" objects.
  explicit PhraseTable(std::string_view json);

  // The table built into the program (assets/phrases.json).
  static std::string_view builtInText();

  bool hasLanguage(std::string_view language) const;
  // Throws std::invalid_argument when the value found is a list of alternatives.
  std::string Get(std::string_view language, std::string_view key) const;
  // Empty when neither the language nor English has the key. Throws std::invalid_argument
  // when the value found is not a list of phrases.
  std::vector<std::string> GetArray(std::string_view language, std::string_view key) const;

  const nlohmann::json& data() const { return data_; }

 private:
  // The value of the key in the language, else in English (logged once), else null (logged once).
  const nlohmann::json* find(std::string_view language, std::string_view key) const;
  const nlohmann::json* findIn(std::string_view language, std::string_view key) const;
  void reportOnce(std::string_view language, std::string_view key, const std::string& line) const;

  nlohmann::json data_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace Quillmoor::Ripened
