#include "foundation/DESEncryption.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/compat/SysRandom.h"
#include "engine/log/Debug.h"
#include "foundation/ArgumentError.h"
#include "foundation/Base64.h"

namespace Quillmoor::Ripened {

namespace {

using Block = std::array<std::uint8_t, DES_BLOCK_SIZE>;

Block randomIv() {
  Block iv{};
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked, say 5 and then 3, so each round continues at
  // `filled`.
  while (filled < iv.size()) {
    const ssize_t got = getrandom(iv.data() + filled, iv.size() - filled, 0);
    // A signal that interrupts the call is no failure, so it is tried again; this test must come
    // before the one that throws.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error("no random bytes for the initialisation vector");
    filled += static_cast<std::size_t>(got);
  }
  return iv;
}

// Encrypt and TryDecrypt must derive the same key from the same password and salt, so a change to
// the iterations, hash or key length makes values already stored unreadable.
des_ctx keyFor(std::string_view password, const Block& salt) {
  std::array<std::uint8_t, DES_KEY_SIZE> key{};
  pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()), DESEncryption::Iterations,
                   salt.size(), salt.data(), key.size(), key.data());
  des_ctx context;
  // The result only tells whether the key is one of the sixteen weak DES keys; like the parity
  // bits, that is not a reason to refuse it.
  des_set_key(&context, key.data());
  return context;
}

// Adapts des_encrypt to the callback type of Nettle's CBC functions, which hand the context over
// as an untyped pointer.
void encryptBlocks(const void* context, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

void decryptBlocks(const void* context, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

// Needs a non-empty buffer, which TryDecrypt ensures by its length check. An ending of 03 03 03 is
// valid, 02 03 03 is not.
bool hasValidPadding(const std::vector<std::uint8_t>& padded) {
  const std::uint8_t padding = padded.back();
  // The upper limit also keeps the loop below inside the last block.
  if (padding < 1 || padding > DES_BLOCK_SIZE) return false;
  for (std::size_t k = 1; k <= padding; ++k) {
    if (padded[padded.size() - k] != padding) return false;
  }
  return true;
}

// Valid UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) { ++i; continue; }
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so these
    // leads fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; codePoint = lead & 0x1Fu; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; codePoint = lead & 0x0Fu; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; codePoint = lead & 0x07u; }
    else return false;
    // A sequence cut off by the end of the data must be refused before its missing bytes are read.
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0u) != 0x80u) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
    }
    // E0 80 AF, for instance, gives 0x2F, which fits in one byte. Two-byte forms need no test, as
    // C2 already starts at 0x80.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

bool refuse(const char* reason, std::string& plainText) {
  engine::Debug::LogWarning(std::string("DESEncryption: cannot decrypt the value: ") + reason);
  plainText.clear();
  return false;
}

}  // namespace

std::string DESEncryption::Encrypt(std::optional<std::string_view> plainText, std::string_view password) const {
  // Only an absent text is an error; an empty one is encrypted as a block of padding.
  if (!plainText) throw ArgumentError("plainText");
  if (password.empty()) throw ArgumentError("password");
  const Block iv = randomIv();
  const des_ctx context = keyFor(password, iv);

  // Runs from 1 to 8 and is never 0: 5 bytes of text gain three bytes of value 3, and 8 bytes gain
  // a whole block of 8s, so the last byte always tells how much to strip.
  const std::size_t padding = DES_BLOCK_SIZE - plainText->size() % DES_BLOCK_SIZE;
  std::vector<std::uint8_t> padded(plainText->begin(), plainText->end());
  padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));

  std::vector<std::uint8_t> stored(iv.begin(), iv.end());
  stored.resize(DES_BLOCK_SIZE + padded.size());
  // cbc_encrypt overwrites its chaining block as it goes, so it gets a copy.
  Block chain = iv;
  cbc_encrypt(&context, encryptBlocks, DES_BLOCK_SIZE, chain.data(), padded.size(),
              stored.data() + DES_BLOCK_SIZE, padded.data());
  return Base64::encode(stored);
}

bool DESEncryption::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const {
  // Cleared before the input is read, so cipherText must not be a view into plainText.
  plainText.clear();
  if (cipherText.empty() || password.empty()) return false;
  const auto stored = Base64::decode(cipherText);
  if (!stored) return refuse("it is not Base64", plainText);
  // The shortest valid value is 16 bytes, the initialisation vector and one block of padding,
  // which is what empty text produces.
  if (stored->size() < 2 * DES_BLOCK_SIZE || stored->size() % DES_BLOCK_SIZE != 0) {
    return refuse("its length is not an initialisation vector and whole cipher blocks", plainText);
  }
  Block chain{};
  std::copy_n(stored->begin(), DES_BLOCK_SIZE, chain.begin());
  // Has to come before cbc_decrypt, which changes `chain`, the salt used here.
  const des_ctx context = keyFor(password, chain);
  std::vector<std::uint8_t> padded(stored->size() - DES_BLOCK_SIZE);
  cbc_decrypt(&context, decryptBlocks, DES_BLOCK_SIZE, chain.data(), padded.size(),
              padded.data(), stored->data() + DES_BLOCK_SIZE);

  if (!hasValidPadding(padded)) return refuse("the padding is wrong (a wrong password or a damaged value)", plainText);
  // May leave nothing: an encrypted empty text succeeds with an empty result, so callers must go
  // by the return value.
  padded.resize(padded.size() - padded.back());

  std::span<const std::uint8_t> text(padded);
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) text = text.subspan(3);
  if (!isUtf8(text)) return refuse("the result is not UTF-8 text (a wrong password or a damaged value)", plainText);
  plainText.assign(text.begin(), text.end());
  return true;
}

}  // namespace Quillmoor::Ripened
