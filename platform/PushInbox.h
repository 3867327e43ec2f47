#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/PushMessage.h"

namespace platform {

// Push messages handed to a running game through its data folder: `ripen push` posts a
// message as one JSON file ({"from": text, "data": {key: text}}) into the folder
// "push-inbox", and the game's push service takes the files out. Only regular files of the
// current user, at most kMaxBytes long, in an inbox folder of the current user that is no
// symbolic link, are read (DataFile); everything else there is removed unread (logged), but a
// folder, which cannot be removed as one, is left alone and logged once. A message is only
// data: nothing in it is run or opened.
class PushInbox {
 public:
  static constexpr const char* kFolderName = "push-inbox";
  static constexpr std::size_t kMaxBytes = 16 * 1024;

  explicit PushInbox(const std::filesystem::path& dataFolder) : folder_(dataFolder / kFolderName) {}

  const std::filesystem::path& folder() const { return folder_; }

  // Writes the message beside the inbox and renames it in, so a reader never sees half of it.
  bool post(const PushMessage& message, std::string& error) const;
  // The messages waiting, oldest first; each is removed from the folder.
  std::vector<PushMessage> takeAll();

  static std::string encode(const PushMessage& message);
  static std::optional<PushMessage> decode(const std::string& text, std::string& error);

 private:
  bool folderIsOurs() const;
  std::optional<std::string> readOwnFile(const std::filesystem::path& file, std::string& error) const;

  std::filesystem::path folder_;
  // The folders in the inbox that have been logged already.
  std::set<std::string> foldersReported_;
};

}  // namespace platform
