#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes a file so that a failure never costs the file that was there: the content goes to a
// fresh temporary file beside the target, which then replaces the target by a rename. Targets
// that exist and are not regular files (folders, devices, FIFOs, sockets) are refused without
// being opened. A target that is a symbolic link is replaced by the new file; what the link
// pointed to is kept.
class FileReplacer {
 public:
  // Writes the content into the open temporary file; false with a reason in `error` when it
  // cannot.
  using Writer = std::function<bool(std::FILE* file, std::string& error)>;

  // False with "cannot write PATH: reason" in `error`; the target is then as it was and the
  // temporary file is gone.
  static bool write(const std::string& path, const Writer& writer, std::string& error);
};

}  // namespace platform
