#include "platform/FileReplacer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

// Why an existing target cannot be replaced; nothing when it is missing or a regular file.
std::optional<std::string> refusal(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: return std::nullopt;
    case fs::file_type::directory: return "it is a folder";
    case fs::file_type::block:
    case fs::file_type::character: return "it is a device";
    case fs::file_type::fifo: return "it is a FIFO";
    case fs::file_type::socket: return "it is a socket";
    default: break;
  }
  // Not inspectable (no permission on its folder, a loop of links): opening beside it will
  // tell what is wrong.
  if (error) return std::nullopt;
  return "it is not a regular file";
}

std::string systemError() { return std::strerror(errno); }

// A new file beside the target, created exclusively so that nothing that exists is opened.
std::optional<fs::path> createTemporary(const fs::path& target, int& fd) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path candidate = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                                         std::to_string(counter++));
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return candidate;
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

// Runs the writer and closes the file, flushed to the disk; a full disk shows up here.
bool fill(int fd, const FileReplacer::Writer& writer, std::string& reason) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    reason = systemError();
    ::close(fd);
    return false;
  }
  bool written = writer(file, reason);
  if (written && (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0)) {
    reason = systemError();
    written = false;
  }
  if (std::fclose(file) != 0 && written) {
    reason = systemError();
    written = false;
  }
  return written;
}

}  // namespace

bool FileReplacer::write(const std::string& path, const Writer& writer, std::string& error) {
  const fs::path target(path);
  const auto fail = [&](const std::string& reason) {
    error = "cannot write " + path + ": " + reason;
    return false;
  };
  if (target.filename().empty()) return fail("it names a folder");
  if (const auto refused = refusal(target)) return fail(*refused + ", not a regular file; nothing was written");
  int fd = -1;
  const auto temporary = createTemporary(target, fd);
  if (!temporary) return fail(systemError());
  std::string reason;
  if (!fill(fd, writer, reason)) {
    ::unlink(temporary->c_str());
    return fail(reason);
  }
  if (std::rename(temporary->c_str(), path.c_str()) != 0) {
    reason = systemError();
    ::unlink(temporary->c_str());
    return fail(reason);
  }
  return true;
}

}  // namespace platform
