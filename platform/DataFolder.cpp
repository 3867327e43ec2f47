#include "platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr std::string_view kOption = "--data-dir";

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  // A relative path would depend on the folder the game was started from, so it counts as unset.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path homeFolder() {
  if (auto home = absoluteFromEnvironment("HOME")) return *home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // Asks the user database when HOME is of no use. It can return 0 without an entry, so found is
  // checked as well.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    // The strings of the entry lie in buffer; the returned path copies this one before buffer is
    // freed.
    return found->pw_dir;
  }
  engine::Debug::LogWarning("DataFolder: no home folder is known; using the current folder");
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::resolve(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir && !overrideDir->empty()) return *overrideDir;
  return userFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path DataFolder::userFolder(const char* variable, const std::filesystem::path& underHome) {
  if (auto base = absoluteFromEnvironment(variable)) return *base / "ripen";
  return homeFolder() / underHome / "ripen";
}

DataFolder DataFolder::open(const std::optional<std::filesystem::path>& overrideDir) {
  DataFolder folder(resolve(overrideDir));
  folder.ensureExists();
  return folder;
}

std::optional<std::filesystem::path> DataFolder::overrideFromArguments(std::span<const std::string> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == kOption) {
      if (i + 1 < arguments.size() && !arguments[i + 1].empty()) return arguments[i + 1];
      // An option without a value ends the search; later arguments are not looked at.
      return std::nullopt;
    }
    // The option has 10 characters, so in "--data-dir=/tmp/a" the '=' is at index 10 and the value
    // starts at 11. "--data-dir=" has no value and "--data-dirs" is another option: both are
    // passed over.
    if (argument.starts_with(kOption) && argument.size() > kOption.size() + 1 && argument[kOption.size()] == '=') {
      return std::string(argument.substr(kOption.size() + 1));
    }
  }
  return std::nullopt;
}

bool DataFolder::ensureExists() const {
  std::error_code error;
  std::filesystem::create_directories(root_, error);
  // create_directories reports no error for a folder that already exists, so this test, not its
  // return value, decides.
  if (!error && std::filesystem::is_directory(root_, error)) return true;
  engine::Debug::LogError("DataFolder: cannot create " + root_.string() +
                          (error ? " (" + error.message() + ")" : std::string(" (not a folder)")));
  return false;
}

}  // namespace platform
