#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Where an installed program finds its asset folder: `cmake --install` puts the program into
// PREFIX/<binFolder> and the assets into a folder given relative to it (by default
// PREFIX/bin/ripen and PREFIX/share/ripen, so "../share/ripen"). A program that lies in a folder
// of another name runs from the build tree and keeps the build setting.
class InstallLayout {
 public:
  InstallLayout(std::string binFolder, std::filesystem::path assetsFromBin);

  // The running program's file (/proc/self/exe); empty where the system does not tell it.
  static std::filesystem::path runningProgram();

  // The asset folder of the installed program at `program`, or nothing when `program` does not
  // lie in a folder named like the install's bin folder.
  std::optional<std::filesystem::path> assetFolderOf(const std::filesystem::path& program) const;

 private:
  std::string binFolder_;
  std::filesystem::path assetsFromBin_;
};

}  // namespace platform
