/*
 * Turns the remote configuration's JSON text into a flat map of texts. The parser drops nested
 * values as it meets them, then each remaining member is converted by textOf or listed as skipped.
 */
#include "platform/ConfigDocument.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

std::optional<std::string> textOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // The number's JSON form, so 3 becomes "3" and 1.50 becomes "1.5".
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

}  // namespace

std::optional<ConfigDocument> ConfigDocument::parse(std::string_view text, std::string& error) {
  // Nested arrays and objects are never values: they are dropped while parsing, not kept.
  const nlohmann::json::parser_callback_t dropNested = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    // The root opens at depth 0 and is kept, so "[1]" is reported as not an object rather than as
    // not JSON.
    return !(opens && depth > 0);
  };
  // The false turns exceptions off; bad text gives a discarded value instead.
  const nlohmann::json root = nlohmann::json::parse(text, dropNested, false);
  if (root.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  ConfigDocument document;
  for (const auto& [key, value] : root.items()) {
    if (auto valueText = textOf(value)) {
      document.values.emplace(key, std::move(*valueText));
    } else {
      document.skipped.push_back(key);
    }
  }
  return document;
}

}  // namespace platform
