#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/NrbfValue.h"

namespace Quillmoor::Ripened {

// Encrypted values and records in the preference store (engine::PlayerPrefs). An entry is kept
// under the uppercase MD5 hex digest of its key, its value encrypted with DESEncryption under
// the caller's password. Records are written as [MS-NRBF] in Base64 and that text is encrypted.
// Nothing here commits except Save().
//
// Reading never fails: a missing entry, a wrong password, a damaged value, and a value that
// decrypts but is not Base64 or not a readable record stream all read as the default, the empty
// text or null. An entry that is there but cannot be read is kept aside by the store
// (PreferenceStore::KeepAside) before the caller's fresh value replaces it, with a warning
// that names the key and where the stored text goes (never the password or the value).
class SecurePlayerPrefs {
 public:
  static std::string GenerateMD5(std::string_view text);

  static void SetString(std::string_view key, std::string_view value, std::string_view password);
  static std::string GetString(std::string_view key, std::string_view password);
  static std::string GetString(std::string_view key, std::string_view defaultValue, std::string_view password);
  static bool HasKey(std::string_view key);
  // The MD5 digest of the text stored under the key as the store holds it (encrypted, so every
  // write of a value gives another digest); empty when the key is absent.
  static std::string storedDigest(std::string_view key);
  // Removes the entry from the next commit.
  static void DeleteKey(std::string_view key);

  static void SetInt(std::string_view key, std::int32_t value, std::string_view password);
  static void SetLong(std::string_view key, std::int64_t value, std::string_view password);
  // The default when absent, empty, or not a decimal number of that width.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, std::string_view password);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue, std::string_view password);

  // Base64 of the graph's [MS-NRBF] stream; NrbfError for a graph that cannot be written.
  static std::string stringify(const NrbfValue& oo);
  // Null for an empty text and for anything unreadable (with a warning).
  static NrbfValue destringify(std::string_view serialisedString);
  // The same without the warning: for an unreadable text, null with the reason in `why`
  // ("not Base64", "unreadable (...)"); `why` stays empty otherwise.
  static NrbfValue destringify(std::string_view serialisedString, std::string& why);

  static void SetObject(std::string_view key, const NrbfValue& val, std::string_view password);
  static NrbfValue GetObject(std::string_view key, std::string_view password);
  // defaultValue when the key is absent.
  static NrbfValue GetObject(std::string_view key, const NrbfValue& defaultValue, std::string_view password);
  // The record of class T (T::nrbfClass() and T::fromNrbf, see NrbfObject.h); null when absent,
  // unreadable or of another class.
  template <class T>
  static std::shared_ptr<T> GetObject(std::string_view key, std::string_view password) {
    const std::string& expected = T::nrbfClass()->name;  // registers the record's classes before reading
    const NrbfValue value = GetObject(key, password);
    if (isNull(value)) return nullptr;
    auto record = T::fromNrbf(asObject(value));
    if (!record) keepAside(key, "not a " + expected);
    return record;
  }

  // Commits the preference store; false when the commit failed (logged by the store).
  static bool Save();

  // Keeps the entry's stored text aside, with a warning, before the next commit replaces it:
  // for a caller that finds a record it read unusable (a record that reads, but does not fit
  // with the others it belongs to).
  static void keepAside(std::string_view key, std::string_view reason);

 private:
  static constexpr const char* kAbsentMarker = "defaultValue";

  template <class Integer>
  static Integer getInteger(std::string_view key, Integer defaultValue, std::string_view password);
  // destringify of a stored entry's text; an unreadable text is kept aside.
  static NrbfValue storedRecord(std::string_view key, std::string_view text);
};

}  // namespace Quillmoor::Ripened
