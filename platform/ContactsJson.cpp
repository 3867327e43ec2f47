/*
 * Converts a contacts page to its stored JSON text and back. Reading is strict about the outer
 * "data" list but lenient about its entries, so one bad entry does not lose the page.
 */
#include "platform/ContactsJson.h"

#include <nlohmann/json.hpp>

namespace platform {

// dump() throws on text that is not valid UTF-8, so ids and names must be UTF-8.
std::string ContactsJson::write(const ContactsPage& page) {
  nlohmann::json entries = nlohmann::json::array();
  for (const SocialProfile& entry : page.entries) entries.push_back({{"id", entry.id}, {"name", entry.userName}});
  return nlohmann::json{{"data", std::move(entries)}}.dump();
}

std::optional<ContactsPage> ContactsJson::read(std::string_view text, std::string& error) {
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "the contacts are not JSON";
    return std::nullopt;
  }
  const auto data = document.is_object() ? document.find("data") : document.end();
  if (!document.is_object() || data == document.end() || !data->is_array()) {
    error = "the contacts have no \"data\" list";
    return std::nullopt;
  }
  ContactsPage page;
  for (const nlohmann::json& entry : *data) {
    if (!entry.is_object()) continue;
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) continue;
    const auto name = entry.find("name");
    // A name that is not a string reads as empty too: {"id": "7", "name": 5} keeps contact "7".
    page.entries.push_back({id->get<std::string>(), name != entry.end() && name->is_string() ? name->get<std::string>() : ""});
  }
  return page;
}

}  // namespace platform
