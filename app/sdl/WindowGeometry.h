#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ripen::app {

// Where the window was and how large, and whether it was full screen, kept between runs in a
// small text file of the user's state folder:
//
//   x 120
//   y 80
//   width 540
//   height 960
//   fullscreen yes
//
// Size and place are those of the window when not full screen, in window coordinates.
struct WindowGeometry {
  static constexpr int kMinSide = 100;
  static constexpr int kMaxSide = 16384;
  static constexpr int kMaxOffset = 65536;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullScreen = false;

  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;

  // $XDG_STATE_HOME/ripen/window, else ~/.local/state/ripen/window.
  static std::filesystem::path defaultFile();

  // The geometry a file's text describes; nullopt with the reason in `error` when any line is
  // not one of the five, a number is not a whole number in range, or a size is missing.
  static std::optional<WindowGeometry> parse(const std::string& text, std::string& error);
  std::string format() const;

  // The geometry kept in `file`; nullopt when there is none, and (with a warning in the log
  // that says why) when the file cannot be read or its contents are bad, so that the window
  // opens as on a first run.
  static std::optional<WindowGeometry> load(const std::filesystem::path& file);
  // Writes the file whole or not at all (a warning when it cannot).
  bool save(const std::filesystem::path& file) const;
};

}  // namespace ripen::app
