#include "platform/InstallToken.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>

#include "engine/log/Debug.h"
#include "platform/DataFile.h"

namespace platform {

namespace {

// Accepts lowercase digits only, the form that random produces.
bool isToken(const std::string& text) {
  return text.size() == InstallToken::kDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The stored token; nothing when there is none, or when the file does not hold one (logged,
// and what is no regular file is kept aside).
std::optional<std::string> readToken(const std::filesystem::path& file, const std::string& prefix) {
  const DataFile::Contents contents = DataFile::read(file, InstallToken::kDigits, DataFile::Links::Refuse);
  if (contents.state == DataFile::Contents::State::Missing) return std::nullopt;
  if (contents.state == DataFile::Contents::State::Refused) {
    engine::Debug::LogWarning(prefix + file.string() + " " + contents.problem + "; " + DataFile::keepAside(file) +
                              "; a new one is made");
    return std::nullopt;
  }
  if (isToken(contents.bytes)) return contents.bytes;
  engine::Debug::LogWarning(prefix + file.string() + " is damaged; a new one replaces it");
  return std::nullopt;
}

bool writeToken(const std::filesystem::path& file, const std::string& token) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  ::unlink(temporary.c_str());
  // O_EXCL fails if the name exists, which is why a leftover from an interrupted run is removed
  // first. Mode 0600 keeps other users out.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data is flushed before the rename, so that after a crash the final name does not stand for
  // an empty or partial file.
  const bool written = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string InstallToken::random() {
  std::random_device device;
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string token(kDigits, '0');
  // Sixteen divides the generator's range evenly, so no digit is favoured.
  for (char& digit : token) digit = kHexDigits[device() % 16];
  return token;
}

std::string InstallToken::ofInstall(const std::filesystem::path& file, std::string_view who, std::string_view token) {
  const std::string prefix = std::string(who) + ": the " + std::string(token) + " in ";
  if (auto stored = readToken(file, prefix)) return *stored;
  std::string made = random();
  if (!writeToken(file, made)) {
    engine::Debug::LogWarning(std::string(who) + ": cannot store the " + std::string(token) + " in " + file.string() +
                              "; a new one is made at the next start");
  }
  return made;
}

}  // namespace platform
