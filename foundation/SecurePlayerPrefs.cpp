#include "foundation/SecurePlayerPrefs.h"

#include <nettle/md5.h>

#include <array>
#include <charconv>
#include <optional>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Base64.h"
#include "foundation/DESEncryption.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfWriter.h"

namespace Quillmoor::Ripened {

namespace {

const DESEncryption& cipher() {
  static const DESEncryption des;
  return des;
}

template <class Integer>
std::optional<Integer> parseDecimal(const std::string& text) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12x" fails because parsing stops early, and "2147483648"
  // fails as a 32-bit value because it is out of range.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string SecurePlayerPrefs::GenerateMD5(std::string_view text) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::array<std::uint8_t, MD5_DIGEST_SIZE> digest{};
  md5_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t byte : digest) {
    // High half first, so the byte 0xA7 gives "A7" and the 16-byte digest gives 32 characters.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

void SecurePlayerPrefs::SetString(std::string_view key, std::string_view value, std::string_view password) {
  engine::PlayerPrefs::SetString(GenerateMD5(key), cipher().Encrypt(value, password));
}

void SecurePlayerPrefs::keepAside(std::string_view key, std::string_view reason) {
  engine::Debug::LogWarning("SecurePlayerPrefs: the value stored for \"" + std::string(key) + "\" cannot be read (" +
                            std::string(reason) + "); its stored text is kept in the table quarantine of " +
                            engine::PlayerPrefs::current().location() + " before anything replaces it");
  // The store knows entries only by their hashed key, while the warning above shows the readable
  // one.
  engine::PlayerPrefs::KeepAside(GenerateMD5(key), reason);
}

std::string SecurePlayerPrefs::GetString(std::string_view key, std::string_view password) {
  const std::string hashed = GenerateMD5(key);
  if (!engine::PlayerPrefs::HasKey(hashed)) return {};
  std::string plainText;
  if (!cipher().TryDecrypt(engine::PlayerPrefs::GetString(hashed), password, plainText)) {
    keepAside(key, "wrong password or damaged");
  }
  return plainText;
}

std::string SecurePlayerPrefs::GetString(std::string_view key, std::string_view defaultValue, std::string_view password) {
  // The default covers only a missing entry; one that exists but does not decrypt is handled by
  // the two-argument overload and does not yield defaultValue.
  if (!HasKey(key)) return std::string(defaultValue);
  return GetString(key, password);
}

bool SecurePlayerPrefs::HasKey(std::string_view key) { return engine::PlayerPrefs::HasKey(GenerateMD5(key)); }

std::string SecurePlayerPrefs::storedDigest(std::string_view key) {
  const std::string hashed = GenerateMD5(key);
  if (!engine::PlayerPrefs::HasKey(hashed)) return {};
  return GenerateMD5(engine::PlayerPrefs::GetString(hashed));
}

void SecurePlayerPrefs::DeleteKey(std::string_view key) { engine::PlayerPrefs::DeleteKey(GenerateMD5(key)); }

void SecurePlayerPrefs::SetInt(std::string_view key, std::int32_t value, std::string_view password) {
  SetString(key, std::to_string(value), password);
}

void SecurePlayerPrefs::SetLong(std::string_view key, std::int64_t value, std::string_view password) {
  SetString(key, std::to_string(value), password);
}

template <class Integer>
Integer SecurePlayerPrefs::getInteger(std::string_view key, Integer defaultValue, std::string_view password) {
  if (!HasKey(key)) return defaultValue;
  const std::string text = GetString(key, password);
  // Empty text gives the default without setting anything aside; only text that is present but not
  // a number counts as unreadable.
  if (text.empty()) return defaultValue;
  const std::optional<Integer> value = parseDecimal<Integer>(text);
  // The width matters: 3000000000 stored with SetLong and read with GetInt does not fit, so it is
  // kept aside and the default is returned.
  if (!value) keepAside(key, "not a decimal number");
  return value.value_or(defaultValue);
}

std::int32_t SecurePlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue, std::string_view password) {
  return getInteger(key, defaultValue, password);
}

std::int64_t SecurePlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue, std::string_view password) {
  return getInteger(key, defaultValue, password);
}

std::string SecurePlayerPrefs::stringify(const NrbfValue& oo) { return Base64::encode(NrbfWriter::write(oo)); }

NrbfValue SecurePlayerPrefs::destringify(std::string_view serialisedString) {
  std::string why;
  NrbfValue value = destringify(serialisedString, why);
  // A non-empty reason is the only sign of failure, as empty text also yields null but deserves no
  // warning.
  if (!why.empty()) engine::Debug::LogWarning("SecurePlayerPrefs: a stored record is " + why + "; it reads as none");
  return value;
}

NrbfValue SecurePlayerPrefs::destringify(std::string_view serialisedString, std::string& why) {
  if (serialisedString.empty()) return {};
  const auto bytes = Base64::decode(serialisedString);
  if (!bytes) {
    why = "not Base64";
    return {};
  }
  std::string error;
  // Decodes only classes already in the global registry, so callers must register theirs before
  // reading.
  auto graph = NrbfReader::read(*bytes, NrbfRegistry::global(), &error);
  if (!graph) {
    why = "unreadable (" + error + ")";
    return {};
  }
  // Moved explicitly, because dereferencing the optional would otherwise copy the value.
  return std::move(*graph);
}

void SecurePlayerPrefs::SetObject(std::string_view key, const NrbfValue& val, std::string_view password) {
  // stringify runs first, so a graph that throws NrbfError leaves the stored entry as it was.
  SetString(key, stringify(val), password);
}

NrbfValue SecurePlayerPrefs::storedRecord(std::string_view key, std::string_view text) {
  NrbfValue record = destringify(text);
  // Null from non-empty text means the record could not be read; empty text is simply no record.
  if (!text.empty() && isNull(record)) keepAside(key, "decrypted, but not a readable record");
  return record;
}

NrbfValue SecurePlayerPrefs::GetObject(std::string_view key, std::string_view password) {
  if (!HasKey(key)) return {};
  return storedRecord(key, GetString(key, password));
}

NrbfValue SecurePlayerPrefs::GetObject(std::string_view key, const NrbfValue& defaultValue, std::string_view password) {
  // The marker distinguishes a missing key from a stored text. Text from SetObject cannot equal
  // it: the stream header alone is 17 bytes, at least 23 Base64 characters, against the marker's
  // 12.
  const std::string text = GetString(key, kAbsentMarker, password);
  if (text == kAbsentMarker) return defaultValue;
  // An entry that exists but is unreadable gives null here, not defaultValue.
  return storedRecord(key, text);
}

bool SecurePlayerPrefs::Save() { return engine::PlayerPrefs::Save(); }

}  // namespace Quillmoor::Ripened
