/*
 * Keeps one random token per install in a file. ofInstall returns the stored token if it is well
 * formed; otherwise it makes a new one and writes it through a temporary file. A failed write
 * costs only the permanence, since the new token is returned either way.
 */
#include "platform/InstallToken.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>

#include "engine/log/Debug.h"

namespace platform {

namespace {

// Accepts lowercase digits only, the form that random produces.
bool isToken(const std::string& text) {
  return text.size() == InstallToken::kDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> readToken(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The one extra byte exposes a file that is too long: a token followed by a newline reads as 33
  // bytes and is refused.
  std::array<char, InstallToken::kDigits + 1> buffer{};
  const ssize_t read = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  if (read != static_cast<ssize_t>(InstallToken::kDigits)) return std::nullopt;
  std::string token(buffer.data(), InstallToken::kDigits);
  return isToken(token) ? std::optional(token) : std::nullopt;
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
  // A missing, unreadable or malformed file is treated alike: a new token takes its place.
  if (auto stored = readToken(file)) return *stored;
  std::string made = random();
  if (!writeToken(file, made)) {
    engine::Debug::LogWarning(std::string(who) + ": cannot store the " + std::string(token) + " in " + file.string() +
                              "; a new one is made at the next start");
  }
  return made;
}

}  // namespace platform
