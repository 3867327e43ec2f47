// Any answer of the graph service to a picture description request: the reader returns an
// address or nothing, never a crash or hang, and the address it returns is taken only as a web
// address or a plain name beside the description.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/SocialGraph.h"
#include "social/PictureDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto named = Quillmoor::Ripened::PictureDescription::pictureUrl(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!named) return 0;
  static const platform::SocialGraph graph({"https://graph.example", "/cache"});
  const std::string description = graph.descriptionAddress("42");
  const auto address = graph.pictureAddress(description, *named);
  if (!address) return 0;
  std::string lower = address->substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool web = lower.rfind("http:", 0) == 0 || lower.rfind("https:", 0) == 0;
  if (!web) std::abort();
  if (address->rfind("https://graph.example/v2.1/42/", 0) != 0 && *address != *named) std::abort();
  return 0;
}
