#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/DAchievement.h"

namespace Quillmoor::Ripened {

// The achievement tracks in the plain preference store (not encrypted): track i under
// "achievements" + i, its text SecurePlayerPrefs::stringify of the track as a list of
// DAchievement records. A non-empty "achievements0" means that the tracks are stored.
class DAchievementStore {
 public:
  static constexpr const char* KEY_PREFIX = "achievements";

  // "achievements" followed by the index in decimal.
  static std::string key(std::size_t index);
  // Whether the tracks are stored: "achievements0" is not empty.
  static bool isStored();

  // The stored text of a track; nullopt, with the reason in `why`, for an empty text, one that
  // is not Base64 or not a readable record stream, and one that is not a list of DAchievement
  // records. A list of any length is a track: it keeps its levels and their progress.
  static std::optional<DAchievementTrack> decode(std::string_view text, std::string& why);
  static std::string encode(const DAchievementTrack& track);

  // Track `index` as stored; nullopt when it cannot be read, with a warning that names the key,
  // and a damaged text kept aside in the store's quarantine before anything replaces it.
  static std::optional<DAchievementTrack> read(std::size_t index);
  // Keeps aside, with a warning, every non-empty track text of the `count` keys: they are about
  // to be replaced because the tracks do not count as stored.
  static void keepAsideUnmarked(std::size_t count);

  // Writes every track and commits the store; false, with a log line that names the keys and
  // the cause, when the commit failed or the store refuses changes.
  static bool write(const std::vector<DAchievementTrack>& tracks);
  // Writes track `index` for the next commit of the store, whoever makes it.
  static void stage(std::size_t index, const DAchievementTrack& track);
  // Writes the empty text under the first `count` keys and commits, like write.
  static bool erase(std::size_t count);
  // Commits the store, like write, naming the keys of the first `count` tracks in its log line.
  static bool commit(std::size_t count);
};

}  // namespace Quillmoor::Ripened
