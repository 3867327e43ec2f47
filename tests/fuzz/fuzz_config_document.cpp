// Any answer of the configuration server: the document reader returns values or a reason,
// never a crash or hang, and every value it keeps reads as each type without failing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ConfigDocument.h"
#include "platform/RemoteConfigValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto document = platform::ConfigDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!document) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, text] : document->values) {
    const platform::RemoteConfigValue value(text, platform::RemoteConfigValue::Source::Remote);
    if (value.isWholeNumber() && std::to_string(value.asLong()).empty()) std::abort();
    (void)value.asDouble();
    (void)value.asBool();
  }
  return 0;
}
