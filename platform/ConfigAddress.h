#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where the remote configuration is fetched from: an http or https address, or an absolute
// path of a JSON file (written as a path or as a file:// address).
struct ConfigAddress {
  enum class Kind { Http, File, Invalid };

  Kind kind = Kind::Invalid;
  std::string url;              // Http
  std::filesystem::path file;   // File

  static ConfigAddress parse(const std::string& text);
};

}  // namespace platform
