#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/Debug.h"

namespace engine {

// A run's log lines in a file, each after its local time ("2026-12-24 18:00:00 warning: ...").
// Opening keeps the file of the run before as NAME.1 and starts NAME empty, and a run writes at
// most kMaxBytes, so the two files together never hold more than two runs' worth. Each line is
// written at once, so a crash loses none of them.
class LogFile {
 public:
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

  // The log at `path`, its folder made when missing; null, with `error` saying why, when it
  // cannot be opened.
  static std::unique_ptr<LogFile> open(const std::filesystem::path& path, std::string& error);

  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Lines past kMaxBytes are dropped; the first of them leaves a last line that says so.
  void write(Debug::Level level, std::string_view line);
  const std::filesystem::path& path() const { return path_; }

 private:
  LogFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_;
  std::size_t written_ = 0;
  bool full_ = false;
};

}  // namespace engine
