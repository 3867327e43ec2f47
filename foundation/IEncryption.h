#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quillmoor::Ripened {

// A password-based cipher for text values.
class IEncryption {
 public:
  virtual ~IEncryption() = default;

  // The stored form of the text; an absent plainText or an empty password throws ArgumentError.
  virtual std::string Encrypt(std::optional<std::string_view> plainText, std::string_view password) const = 0;
  // True with the text on success; false with plainText empty on any failure.
  virtual bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const = 0;
};

}  // namespace Quillmoor::Ripened
