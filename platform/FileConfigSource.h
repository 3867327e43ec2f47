#pragma once

#include <filesystem>

#include "platform/ConfigSource.h"

namespace platform {

// Reads the configuration from a regular JSON file of at most ConfigSource::kMaxBytes.
class FileConfigSource final : public ConfigSource {
 public:
  explicit FileConfigSource(std::filesystem::path file) : file_(std::move(file)) {}
  Answer fetch(const std::atomic<bool>& cancelled) override;

 private:
  std::filesystem::path file_;
};

}  // namespace platform
