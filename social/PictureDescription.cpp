/*
 * Walks the parsed JSON down to data.url, turning a JSON exception or a missing or mistyped step
 * into an empty result.
 */
#include "social/PictureDescription.h"

#include "foundation/LenientJson.h"

namespace Quillmoor::Ripened {

std::optional<std::string> PictureDescription::pictureUrl(std::string_view answer) {
  nlohmann::json document;
  try {
    document = LenientJson::Parse(answer);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (!document.is_object()) return std::nullopt;
  const auto data = document.find("data");
  if (data == document.end() || !data->is_object()) return std::nullopt;
  const auto url = data->find("url");
  // Tested first because get<std::string> throws on another type, and here outside the try block.
  if (url == data->end() || !url->is_string()) return std::nullopt;
  return url->get<std::string>();
}

}  // namespace Quillmoor::Ripened
