#include "content/PlaySceneSounds.h"

#include <map>
#include <vector>

#include "engine/media/WavFile.h"
#include "platform/AssetFolder.h"
#include "scene/CtrlSoundManager.h"

namespace ripen::content {

namespace {

std::map<std::string, PlaySceneSounds::Clip>& readSoFar() {
  static std::map<std::string, PlaySceneSounds::Clip> read;
  return read;
}

// The music first: it is the longest to read.
const std::vector<std::string>& names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> list{"audioSource", "rotateAudiosource"};
    for (std::size_t i = 1; i <= Quillmoor::Ripened::CtrlSoundManager::kTransformClips; ++i) {
      list.push_back("transformSFXs_" + std::to_string(i));
    }
    for (const char* name : {"uiIn", "uiOut", "uiNeutral", "uiDisabled", "placePiece", "missplacePiece", "recycleBin"}) {
      list.emplace_back(name);
    }
    return list;
  }();
  return all;
}

}  // namespace

PlaySceneSounds::Clip PlaySceneSounds::clip(const std::string& name) {
  auto& read = readSoFar();
  auto found = read.find(name);
  if (found == read.end()) found = read.emplace(name, engine::WavFile::load(platform::AssetFolder::sound(name))).first;
  return found->second;
}

bool PlaySceneSounds::allRead() {
  for (const std::string& name : names()) {
    if (!readSoFar().contains(name)) return false;
  }
  return true;
}

void PlaySceneSounds::Update() {
  const auto& all = names();
  while (next_ < all.size() && readSoFar().contains(all[next_])) ++next_;
  if (next_ < all.size()) clip(all[next_++]);
}

}  // namespace ripen::content
