#include "model/StoredRecord.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Quillmoor::Ripened {

bool StoredRecord::write(const char* owner, const std::string& key, const NrbfObjectPtr& record, const char* what) {
  SecurePlayerPrefs::SetObject(key, record, platform::BuildSettings::statePassword());
  return commit(owner, key, what);
}

bool StoredRecord::commit(const char* owner, const std::string& key, const char* what) {
  if (SecurePlayerPrefs::Save()) return true;
  engine::Debug::LogError(std::string(owner) + ": the " + what + " record (" + key + ") was not stored: " +
                          engine::PlayerPrefs::WhyNotKept());
  return false;
}

}  // namespace Quillmoor::Ripened
