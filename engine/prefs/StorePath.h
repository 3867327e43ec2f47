#pragma once

#include <filesystem>
#include <optional>

#include "engine/prefs/StoreFailure.h"

namespace engine {

// A store file's path as the operating system resolves it. SQLite folds "dir/.." by itself,
// so "afile/../ripen.db" would open a file beside afile although the system says that no
// such path exists; the store opens the resolved path, and only a path that leads to a folder
// can hold a store.
class StorePath {
 public:
  static StorePath examine(const std::filesystem::path& file);

  const std::filesystem::path& asked() const { return asked_; }
  // The folder's real path with the file name: what SQLite opens.
  const std::filesystem::path& resolved() const { return resolved_; }
  // Why no store can be at the path: a file in place of a folder or the reverse, a folder that
  // cannot be reached, a file that is not a database.
  const std::optional<StoreFailure>& problem() const { return problem_; }
  bool folderExists() const { return folderExists_; }
  bool fileExists() const { return fileExists_; }
  // Why the file (or, while there is none, its folder) cannot be written.
  const std::optional<StoreFailure>& readOnly() const { return readOnly_; }

 private:
  explicit StorePath(std::filesystem::path asked) : asked_(std::move(asked)) {}
  void examineFolder(const std::filesystem::path& folder);
  void examineFile();
  void examineAccess(const std::filesystem::path& folder);

  std::filesystem::path asked_;
  std::filesystem::path resolved_;
  std::optional<StoreFailure> problem_;
  std::optional<StoreFailure> readOnly_;
  bool folderExists_ = false;
  bool fileExists_ = false;
};

}  // namespace engine
