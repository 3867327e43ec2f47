#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/time/UtcFileStamp.h"

namespace platform {

namespace {

constexpr int kNameAttempts = 100;

std::string sizeText(std::size_t bytes) {
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

DataFile::Contents refused(std::string problem) {
  return {DataFile::Contents::State::Refused, {}, std::move(problem), 0};
}

// Reads up to `size` bytes, fewer when the file ends sooner.
bool readUpTo(int fd, std::string& bytes, std::size_t size) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

DataFile::Contents DataFile::read(const std::filesystem::path& file, std::size_t maxBytes, Links links) {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
  const int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == ELOOP && links == Links::Refuse) return refused("is a symbolic link");
    return refused(std::string("cannot be opened (") + std::strerror(errno) + ")");
  }
  struct stat info {};
  Contents contents;
  if (::fstat(fd, &info) != 0) {
    contents = refused(std::string("cannot be examined (") + std::strerror(errno) + ")");
  } else if (!S_ISREG(info.st_mode)) {
    contents = refused(S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file");
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    contents = refused("is larger than " + sizeText(maxBytes));
  } else if (!readUpTo(fd, contents.bytes, static_cast<std::size_t>(info.st_size))) {
    contents = refused(std::string("cannot be read (") + std::strerror(errno) + ")");
  } else {
    contents.state = Contents::State::Read;
    contents.owner = info.st_uid;
  }
  ::close(fd);
  return contents;
}

std::string DataFile::keepAside(const std::filesystem::path& file) {
  const std::string base = file.filename().string() + ".unreadable-" + engine::utcFileStamp();
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    const std::filesystem::path aside =
        file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
    std::error_code error;
    const bool taken = std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found;
    if (taken && !error) continue;
    if (std::filesystem::rename(file, aside, error); error) return "it cannot be kept aside (" + error.message() + ")";
    return "it is kept aside as " + aside.filename().string();
  }
  return "it cannot be kept aside (every name for it is taken)";
}

}  // namespace platform
