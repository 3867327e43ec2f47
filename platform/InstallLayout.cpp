#include "platform/InstallLayout.h"

#include <system_error>
#include <utility>

namespace platform {

InstallLayout::InstallLayout(std::string binFolder, std::filesystem::path assetsFromBin)
    : binFolder_(std::move(binFolder)), assetsFromBin_(std::move(assetsFromBin)) {}

std::filesystem::path InstallLayout::runningProgram() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program;
}

std::optional<std::filesystem::path> InstallLayout::assetFolderOf(const std::filesystem::path& program) const {
  if (program.empty() || binFolder_.empty()) return std::nullopt;
  const std::filesystem::path folder = program.parent_path();
  if (folder.filename() != binFolder_) return std::nullopt;
  return (folder / assetsFromBin_).lexically_normal();
}

}  // namespace platform
