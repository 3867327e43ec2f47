// Any stored text under any password: decryption succeeds with valid text or fails with an
// empty text, never a crash. A success must survive re-encryption. The text that decrypts is
// then read as a stored record, as the encrypted preferences do.
#include <cstdlib>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/DESEncryption.h"
#include "foundation/SecurePlayerPrefs.h"
#include "tests/fuzz/FuzzRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  registerFuzzClasses();
  return 0;
}

// The first byte chooses the password length (0 to 15; 0 means the fixed test password).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quillmoor::Ripened;
  if (size == 0) return 0;
  const std::size_t passwordLength = std::min<std::size_t>(data[0] % 16, size - 1);
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const std::string password = passwordLength ? std::string(rest, passwordLength) : "fuzz-password";
  const std::string cipherText(rest + passwordLength, size - 1 - passwordLength);

  const DESEncryption des;
  std::string plainText = "left over";
  if (!des.TryDecrypt(cipherText, password, plainText)) {
    if (!plainText.empty()) std::abort();
    return 0;
  }
  std::string again;
  if (!des.TryDecrypt(des.Encrypt(plainText, password), password, again) || again != plainText) std::abort();
  SecurePlayerPrefs::destringify(plainText);
  return 0;
}
