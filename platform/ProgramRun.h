#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs a program without a shell: the first argument is looked up in PATH, the rest are
// passed as they are; its standard streams are /dev/null.
class ProgramRun {
 public:
  // The exit status, or nullopt when it could not start, ended by a signal, or was still
  // running after `timeout` (then it is killed).
  static std::optional<int> run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout);
};

}  // namespace platform
