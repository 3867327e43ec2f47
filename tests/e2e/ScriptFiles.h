#pragma once

#include <gtest/gtest.h>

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

// Compares a run's text with the checked-in file; a difference leaves the run's text in the
// temporary folder, to look at or to check in after an intended change of the game.
inline void expectCheckedIn(const std::string& name, const std::string& text) {
  if (text == readFile(sourceFolder() / name)) return;
  const std::filesystem::path kept = std::filesystem::temp_directory_path() / ("ripen-" + name);
  std::ofstream(kept, std::ios::binary) << text;
  ADD_FAILURE() << "tests/e2e/" << name << " differs from this run's, which is in " << kept;
}
