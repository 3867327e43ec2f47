#include "achievements/DAchievementStore.h"

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfArray.h"
#include "foundation/SecurePlayerPrefs.h"

namespace Quillmoor::Ripened {

namespace {

using engine::PlayerPrefs;

void keepAside(const std::string& key, const std::string& why, const std::string& outcome) {
  engine::Debug::LogWarning("DAchievementHub: the stored track \"" + key + "\" cannot be used (" + why + "); " +
                            outcome + "; its stored text is kept in the table quarantine of " +
                            PlayerPrefs::current().location() + " before anything replaces it");
  // Has to run while the key still holds the old text, so callers use it before they write.
  PlayerPrefs::KeepAside(key, why);
}

}  // namespace

std::string DAchievementStore::key(std::size_t index) { return KEY_PREFIX + std::to_string(index); }

// Looks at the first key only; keepAsideUnmarked deals with texts under the others when this one
// is empty.
bool DAchievementStore::isStored() { return !PlayerPrefs::GetString(key(0)).empty(); }

std::optional<DAchievementTrack> DAchievementStore::decode(std::string_view text, std::string& why) {
  why.clear();
  DAchievement::nrbfClass();  // registers the record classes before reading
  if (text.empty()) {
    why = "empty";
    return std::nullopt;
  }
  const NrbfValue stored = SecurePlayerPrefs::destringify(text, why);
  if (!why.empty()) return std::nullopt;
  const NrbfArrayPtr list = asArray(stored);
  if (!list || list->rank() != 1) {
    why = "not a list of records";
    return std::nullopt;
  }
  DAchievementTrack track;
  for (const NrbfObjectPtr& item : list->items()) {
    DAchievementPtr achievement = DAchievement::fromNrbf(item);
    if (!achievement) {
      why = "not a list of " + std::string(DAchievement::FullTypeName);
      return std::nullopt;
    }
    track.push_back(std::move(achievement));
  }
  return track;
}

std::string DAchievementStore::encode(const DAchievementTrack& track) {
  std::vector<NrbfObjectPtr> items;
  items.reserve(track.size());
  // A null achievement becomes a null item instead of being left out, so the later levels keep
  // their positions.
  for (const DAchievementPtr& achievement : track) items.push_back(achievement ? achievement->toNrbf() : nullptr);
  return SecurePlayerPrefs::stringify(NrbfArray::list(DAchievement::nrbfClass()->name, std::move(items)));
}

std::optional<DAchievementTrack> DAchievementStore::read(std::size_t index) {
  const std::string stored = key(index);
  const std::string text = PlayerPrefs::GetString(stored);
  std::string why;
  std::optional<DAchievementTrack> track = decode(text, why);
  if (track) return track;
  if (text.empty()) {
    engine::Debug::LogWarning("DAchievementHub: the stored track \"" + stored +
                              "\" is empty; it is rebuilt from the catalogue, the other tracks are kept");
  } else {
    keepAside(stored, why, "it is rebuilt from the catalogue, the other tracks are kept");
  }
  return std::nullopt;
}

void DAchievementStore::keepAsideUnmarked(std::size_t count) {
  // Starts at 1 because the hub calls this only when key 0 is empty.
  for (std::size_t i = 1; i < count; ++i) {
    const std::string stored = key(i);
    if (PlayerPrefs::GetString(stored).empty()) continue;
    keepAside(stored, "\"" + key(0) + "\" is empty, so the tracks do not count as stored",
              "all tracks are built afresh");
  }
}

bool DAchievementStore::write(const std::vector<DAchievementTrack>& tracks) {
  for (std::size_t i = 0; i < tracks.size(); ++i) stage(i, tracks[i]);
  return commit(tracks.size());
}

void DAchievementStore::stage(std::size_t index, const DAchievementTrack& track) {
  PlayerPrefs::SetString(key(index), encode(track));
}

bool DAchievementStore::erase(std::size_t count) {
  // Emptying key 0 is what makes isStored false at the next start.
  for (std::size_t i = 0; i < count; ++i) PlayerPrefs::SetString(key(i), "");
  return commit(count);
}

bool DAchievementStore::commit(std::size_t count) {
  if (PlayerPrefs::Save()) return true;
  // For 11 tracks this names "achievements0" to "achievements10". The count must be at least 1, as
  // 0 - 1 wraps round in std::size_t.
  engine::Debug::LogError("DAchievementHub: the achievements (" + key(0) + " to " + key(count - 1) +
                          ") were not stored: " + PlayerPrefs::WhyNotKept());
  return false;
}

}  // namespace Quillmoor::Ripened
