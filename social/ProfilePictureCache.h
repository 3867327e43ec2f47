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

  // Whether the file holds the picture of `address`: the stored address is exactly it and the
  // file is still there.
  static bool holds(const std::string& id, const std::string& address, const std::filesystem::path& file);
  // Writes the picture as PNG (a temporary file beside it, then a rename), then stores the
  // address and saves the preferences; false, logged, when the file cannot be written.
  static bool store(const std::string& id, const std::string& address, const std::filesystem::path& file,
                    const engine::Picture& picture);
  // The picture of the file; null when there is none or it does not decode (logged).
  static std::shared_ptr<engine::Picture> load(const std::filesystem::path& file, int maxEdge);
};

}  // namespace Quillmoor::Ripened
