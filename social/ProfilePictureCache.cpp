#include "social/ProfilePictureCache.h"


#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/DataFile.h"
#include "platform/FileReplacer.h"
#include "platform/PngCodec.h"

namespace Quillmoor::Ripened {

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Larger files are not read: no picture the cache writes comes near it.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

}  // namespace

bool ProfilePictureCache::knows(const std::string& id, const std::string& address) {
  const std::string key = preferenceKey(id);
  return PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) == address;
}

bool ProfilePictureCache::store(const std::string& id, const std::string& address, const std::filesystem::path& file,
                                const engine::Picture& picture) {
  std::string error;
  const auto bytes = platform::PngCodec::encode(picture, error);
  // An empty result from the encoder skips the write, so the callback dereferences bytes only when
  // there are some.
  const bool written = bytes && platform::FileReplacer::write(
                                    file.string(),
                                    [&](std::FILE* out, std::string& reason) {
                                      if (std::fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size()) return true;
                                      reason = "the picture was not written whole";
                                      return false;
                                    },
                                    error);
  if (!written) {
    Debug::LogWarning("CtrlUiPanelFb: profile picture not cached: " + error);
    return false;
  }
  // Comes after the file is in place: a failed write leaves the stored address as it was.
  PlayerPrefs::SetString(preferenceKey(id), address);
  PlayerPrefs::Save();
  return true;
}

std::shared_ptr<engine::Picture> ProfilePictureCache::load(const std::filesystem::path& file, int maxEdge) {
  const platform::DataFile::Contents contents = platform::DataFile::read(file, kMaxFileBytes);
  const std::string name = "CtrlUiPanelFb: the cached picture " + file.filename().string();
  if (contents.state == platform::DataFile::Contents::State::Missing) return nullptr;
  if (contents.state == platform::DataFile::Contents::State::Refused) {
    Debug::LogWarning(name + " " + contents.problem + "; " + platform::DataFile::keepAside(file));
    return nullptr;
  }
  std::string error;
  auto picture = platform::PngCodec::decode(contents.bytes, maxEdge, error);
  if (!picture) {
    Debug::LogWarning(name + " is not shown: " + error + "; it is downloaded again");
    return nullptr;
  }
  return std::make_shared<engine::Picture>(std::move(*picture));
}

}  // namespace Quillmoor::Ripened
