#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A random identifier of this install (32 hexadecimal digits), kept in a file of the data
// folder that only the user can read. Nothing else about the player or the machine goes into it.
class InstallToken {
 public:
  static constexpr std::size_t kDigits = 32;

  // The token stored in `file`, made and stored first when there is none. A file that holds
  // no token is logged and replaced ("WHO: the TOKEN in FILE is damaged; a new one replaces
  // it"); one that is no regular file or too large is kept aside (DataFile). When it cannot be
  // stored, "WHO: cannot store the TOKEN in FILE; a new one is made
  // at the next start" is logged and the new token serves for this run.
  static std::string ofInstall(const std::filesystem::path& file, std::string_view who, std::string_view token);
  // A fresh token, for a run without a data folder.
  static std::string random();
};

}  // namespace platform
