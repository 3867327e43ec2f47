// Any contacts page the social-login service keeps under "ContactsJson": the reader returns a
// page or a reason, never a crash or hang, and a page it returns writes and reads back the same.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ContactsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto page = platform::ContactsJson::read(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!page) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto again = platform::ContactsJson::read(platform::ContactsJson::write(*page), error);
  if (!again || again->entries.size() != page->entries.size()) std::abort();
  for (std::size_t i = 0; i < page->entries.size(); ++i) {
    if (again->entries[i].id != page->entries[i].id || again->entries[i].userName != page->entries[i].userName) std::abort();
  }
  return 0;
}
