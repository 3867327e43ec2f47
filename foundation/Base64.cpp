/*
 * Converts bytes to padded Base64 and back with Nettle, whose decoder skips white space, so decode
 * checks the text's form itself first.
 */
#include "foundation/Base64.h"

#include <nettle/base64.h>

#include <algorithm>

namespace Quillmoor::Ripened {

namespace {

bool isAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isCanonical(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return false;
  // A '=' before the tail fails here: "QQ==" passes, "Q=Q=" does not. Empty text passes and
  // decodes to no bytes.
  return std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), isAlphabet);
}

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
  if (!isCanonical(text)) return std::nullopt;
  // An upper bound: "QQ==" reserves three bytes but yields one, hence the resize to the reported
  // length.
  std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx context;
  base64_decode_init(&context);
  std::size_t length = bytes.size();
  if (!base64_decode_update(&context, &length, bytes.data(), text.size(), text.data()) ||
      !base64_decode_final(&context)) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace Quillmoor::Ripened
