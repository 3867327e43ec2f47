#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace Quillmoor::Ripened {

// The profile pictures kept in the data folder: per profile id the picture file (the graph
// service's SocialGraph::cacheFile) and, under the plain preference "FBProfile_" + id, the
// address it was downloaded from. Ids are checked (ProfileId) before they get here.
class ProfilePictureCache {
 public:
  static std::string preferenceKey(const std::string& id) { return "FBProfile_" + id; }

  // Whether the cached picture was downloaded from `address`: the stored address is exactly it.
  // Whether the file still holds a picture is for load to tell.
  static bool knows(const std::string& id, const std::string& address);
  // Writes the picture as PNG (a temporary file beside it, then a rename), then stores the
  // address and saves the preferences; false, logged, when the file cannot be written.
  static bool store(const std::string& id, const std::string& address, const std::filesystem::path& file,
                    const engine::Picture& picture);
  // The picture of the file (read through DataFile); null when there is none, or when it does
  // not decode (logged; a download replaces it) or is no regular file or too large (logged and
  // kept aside).
  static std::shared_ptr<engine::Picture> load(const std::filesystem::path& file, int maxEdge);
};

}  // namespace Quillmoor::Ripened
