#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The checked-in scripts and dumps beside the end-to-end tests.
inline std::filesystem::path sourceFolder() {
  const char* root = std::getenv("RIPEN_TEST_SOURCE_DIR");
  return root ? std::filesystem::path(root) / "tests" / "e2e" : std::filesystem::path(__FILE__).parent_path();
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
