#include "app/sdl/WindowGeometry.h"

#include <charconv>
#include <sstream>
#include <system_error>

#include "engine/log/Debug.h"
#include "platform/DataFile.h"
#include "platform/DataFolder.h"
#include "platform/FileReplacer.h"

namespace ripen::app {

namespace {

constexpr std::size_t kMaxFileBytes = 4096;

std::optional<int> wholeNumber(const std::string& word, int low, int high) {
  int value = 0;
  const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (problem != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::filesystem::path WindowGeometry::defaultFile() {
  return platform::DataFolder::userFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "window";
}

std::optional<WindowGeometry> WindowGeometry::parse(const std::string& text, std::string& error) {
  WindowGeometry geometry;
  bool hasWidth = false, hasHeight = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string key, value, rest;
    if (!(words >> key)) continue;
    const bool pair = static_cast<bool>(words >> value) && !(words >> rest);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!pair) {
      error = where + "expected a name and one value";
      return std::nullopt;
    }
    if (key == "fullscreen") {
      if (value != "yes" && value != "no") {
        error = where + "fullscreen is yes or no";
        return std::nullopt;
      }
      geometry.fullScreen = value == "yes";
      continue;
    }
    const bool side = key == "width" || key == "height";
    if (!side && key != "x" && key != "y") {
      error = where + "unknown name '" + key + "'";
      return std::nullopt;
    }
    const auto n = side ? wholeNumber(value, kMinSide, kMaxSide) : wholeNumber(value, -kMaxOffset, kMaxOffset);
    if (!n) {
      error = where + key + " is not a whole number in range";
      return std::nullopt;
    }
    if (key == "x") geometry.x = *n;
    if (key == "y") geometry.y = *n;
    if (key == "width") geometry.width = *n, hasWidth = true;
    if (key == "height") geometry.height = *n, hasHeight = true;
  }
  if (!hasWidth || !hasHeight) {
    error = "the width or the height is missing";
    return std::nullopt;
  }
  return geometry;
}

std::string WindowGeometry::format() const {
  return "x " + std::to_string(x) + "\ny " + std::to_string(y) + "\nwidth " + std::to_string(width) + "\nheight " +
         std::to_string(height) + "\nfullscreen " + (fullScreen ? "yes" : "no") + "\n";
}

std::optional<WindowGeometry> WindowGeometry::load(const std::filesystem::path& file) {
  const platform::DataFile::Contents contents = platform::DataFile::read(file, kMaxFileBytes);
  if (contents.state == platform::DataFile::Contents::State::Missing) return std::nullopt;
  if (contents.state == platform::DataFile::Contents::State::Refused) {
    engine::Debug::LogWarning("the window's place is not read from " + file.string() + ": it " + contents.problem +
                              "; the window opens at its first size");
    return std::nullopt;
  }
  std::string error;
  auto geometry = parse(contents.bytes, error);
  if (!geometry) {
    engine::Debug::LogWarning("the window's place in " + file.string() + " is ignored (" + error +
                              "); the window opens at its first size");
  }
  return geometry;
}

bool WindowGeometry::save(const std::filesystem::path& file) const {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  const std::string text = format();
  std::string error;
  const bool written = platform::FileReplacer::write(
      file.string(),
      [&text](std::FILE* out, std::string& problem) {
        if (std::fwrite(text.data(), 1, text.size(), out) == text.size()) return true;
        problem = "cannot write";
        return false;
      },
      error);
  if (!written) engine::Debug::LogWarning("the window's place is not kept: " + error);
  return written;
}

}  // namespace ripen::app
