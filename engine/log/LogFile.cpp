#include "engine/log/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

std::string localTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  char text[32] = "";
  if (localtime_r(&now, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string lineOf(Debug::Level level, std::string_view line) {
  std::string text = localTime() + " ";
  if (level != Debug::Level::Info) text += std::string(Debug::levelName(level)) + ": ";
  text += line;
  text += '\n';
  return text;
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::unique_ptr<LogFile> LogFile::open(const std::filesystem::path& path, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(path.parent_path(), made);
  if (made) {
    error = "cannot make its folder " + path.parent_path().string() + ": " + made.message();
    return nullptr;
  }
  std::filesystem::path previous = path;
  previous += ".1";
  if (std::rename(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
    error = "cannot keep the last log as " + previous.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(path, fd));
}

LogFile::~LogFile() { ::close(fd_); }

void LogFile::write(Debug::Level level, std::string_view line) {
  if (full_) return;
  std::string text = lineOf(level, line);
  if (written_ + text.size() > kMaxBytes) {
    full_ = true;
    text = lineOf(Debug::Level::Warning, "the log reached its limit of " + std::to_string(kMaxBytes / (1024 * 1024)) +
                                             " MiB; later lines of this run are not written");
  }
  writeAll(fd_, text);
  written_ += text.size();
}

}  // namespace engine
