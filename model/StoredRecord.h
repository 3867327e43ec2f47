#pragma once

#include <memory>
#include <string>

#include "engine/log/Debug.h"
#include "foundation/NrbfValue.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"

namespace Quillmoor::Ripened {

// The model's records in the store, encrypted with the progress password, read and written
// with a log line that names the owner, the record and its key when it cannot be.
class StoredRecord {
 public:
  // A record of class T; null when absent, and null with a warning ("OWNER: the stored WHAT
  // (KEY) cannot be read; it counts as absent") when the stored value cannot be read as a T
  // (the store keeps that value aside).
  template <class T>
  static std::shared_ptr<T> read(const char* owner, const std::string& key, const char* what) {
    if (!SecurePlayerPrefs::HasKey(key)) return nullptr;
    auto record = SecurePlayerPrefs::GetObject<T>(key, platform::BuildSettings::statePassword());
    if (!record) {
      engine::Debug::LogWarning(std::string(owner) + ": the stored " + what + " (" + key +
                                ") cannot be read; it counts as absent");
    }
    return record;
  }

  // Sets the record and commits the store; false, with an error naming the cause, when the
  // commit did not keep it.
  static bool write(const char* owner, const std::string& key, const NrbfObjectPtr& record, const char* what);
  // Commits the store; false, with an error ("OWNER: the WHAT record (KEY) was not stored: ...").
  static bool commit(const char* owner, const std::string& key, const char* what);
};

}  // namespace Quillmoor::Ripened
