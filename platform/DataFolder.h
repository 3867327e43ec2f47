#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The folder that holds everything the game keeps: "--data-dir DIR" when given, else
// $XDG_DATA_HOME/ripen (when that is an absolute path), else ~/.local/share/ripen.
class DataFolder {
 public:
  static constexpr const char* kStoreFileName = "ripen.db";

  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  // Resolves the folder and creates it when missing (a failure is logged; opening files in it
  // then fails and is handled where they are opened).
  static DataFolder open(const std::optional<std::filesystem::path>& overrideDir = std::nullopt);
  static std::filesystem::path resolve(const std::optional<std::filesystem::path>& overrideDir);
  // The game's folder "ripen" in one of the user's base folders: $VARIABLE/ripen when the
  // variable holds an absolute path, else ~/UNDER_HOME/ripen ("XDG_STATE_HOME", ".local/state"
  // gives the folder of the window's log).
  static std::filesystem::path userFolder(const char* variable, const std::filesystem::path& underHome);
  // The DIR of "--data-dir DIR" or "--data-dir=DIR"; nullopt when absent or given no value.
  static std::optional<std::filesystem::path> overrideFromArguments(std::span<const std::string> arguments);

  bool ensureExists() const;
  const std::filesystem::path& path() const { return root_; }
  // The SQLite file of the preference store (and of the other tables kept beside it).
  std::filesystem::path storeFile() const { return root_ / kStoreFileName; }

 private:
  std::filesystem::path root_;
};

}  // namespace platform
