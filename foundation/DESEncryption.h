#pragma once

#include "foundation/IEncryption.h"

namespace Quillmoor::Ripened {

// DES-CBC with PKCS #7 padding under a key derived from the password. Stored form:
// Base64(IV || cipher text), the 8-byte IV fresh and random for every encryption and also the
// salt of the key derivation: PBKDF2-HMAC-SHA1(UTF-8 password, IV, Iterations), first 8 bytes.
//
// TryDecrypt accepts only valid UTF-8 (a leading byte-order mark is dropped): a wrong password
// that happens to leave valid padding almost always leaves invalid UTF-8 and is caught there.
// Failures are logged without the password or any text.
class DESEncryption final : public IEncryption {
 public:
  static constexpr unsigned Iterations = 3;

  std::string Encrypt(std::optional<std::string_view> plainText, std::string_view password) const override;
  bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const override;
};

}  // namespace Quillmoor::Ripened
