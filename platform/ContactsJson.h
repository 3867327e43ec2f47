#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/SocialLogin.h"

namespace platform {

// The social-login service's text form of a contacts page, as its key-value store keeps it
// under "ContactsJson": {"data": [{"id": "...", "name": "..."}, ...]}.
class ContactsJson {
 public:
  static constexpr const char* kStoreKey = "ContactsJson";

  static std::string write(const ContactsPage& page);
  // The page of the text; entries without a string "id" are left out, a missing "name" reads
  // as empty. Nothing, with the reason in `error`, for a text that is not such an object.
  static std::optional<ContactsPage> read(std::string_view text, std::string& error);
};

}  // namespace platform
