#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Reads the small files the game keeps in its data folder. A file is opened without blocking
// (a FIFO or a device in its place never holds the game up) and read only when it is a regular
// file of at most the caller's size; anything else is refused unread, and the caller keeps it
// aside (keepAside) or removes it.
class DataFile {
 public:
  enum class Links { Follow, Refuse };

  struct Contents {
    enum class State { Read, Missing, Refused };
    State state = State::Missing;
    std::string bytes;    // Read: the whole file
    std::string problem;  // Refused: why, as "is not a regular file", "is larger than 64 KiB", ...
    uid_t owner = 0;      // Read: the file's owner
  };

  static Contents read(const std::filesystem::path& file, std::size_t maxBytes, Links links = Links::Follow);

  // Renames the file beside itself to "NAME.unreadable-YYYYMMDDTHHMMSSZ" (UTC; "-2", "-3", ...
  // added when the name is taken), so that a fresh file can take its place and the old one is
  // still there to look at. Returns the end of a log line: "it is kept aside as NEWNAME", or
  // "it cannot be kept aside (reason)".
  static std::string keepAside(const std::filesystem::path& file);
};

}  // namespace platform
