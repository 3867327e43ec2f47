#include "app/headless/RunOptions.h"

#include <cmath>

#include "engine/compat/CharConv.h"

namespace ripen::app {

namespace {

// These bounds are spelled out again in the --step message in parse(); change both together.
constexpr float kMinStep = 0.001f;
constexpr float kMaxStep = 1.0f;
constexpr int kMaxEdge = 4096;

bool parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const auto w = std::from_chars(begin, begin + x, width);
  const auto h = std::from_chars(begin + x + 1, begin + text.size(), height);
  // Comparing ptr with the end rejects leftovers that from_chars would ignore: "540x960x2" splits
  // at the first x and the second number stops short of the end.
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == begin + text.size() &&
         width > 0 && height > 0 && width <= kMaxEdge && height <= kMaxEdge;
}

bool parseStep(const std::string& text, float& step) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), step);
  // from_chars also accepts "inf" and "nan", hence isfinite.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(step) && step >= kMinStep &&
         step <= kMaxStep;
}

std::optional<std::uint32_t> parseSeed(const std::string& text) {
  std::uint32_t seed = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), seed);
  // An unsigned from_chars takes no minus sign and reports overflow, so "-1" and "4294967296" both
  // fail.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return seed;
}

}  // namespace

bool RunOptions::read(const std::vector<std::string>& args, bool commandLine, RunOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (commandLine && arg == "--headless") {
      options.headless = true;
      continue;
    }
    const bool takesValue = (commandLine && (arg == "--script" || arg == "--data-dir")) || arg == "--scene" ||
                            arg == "--step" || arg == "--size" || arg == "--seed";
    if (!takesValue) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (arg == "--script") {
      options.script = value;
    } else if (arg == "--scene") {
      options.scene = value;
    } else if (arg == "--data-dir") {
      options.dataDir = value;
    } else if (arg == "--step" && !parseStep(value, options.step)) {
      error = "--step takes seconds from 0.001 to 1, not '" + value + "'";
      return false;
    } else if (arg == "--size" && !parseSize(value, options.width, options.height)) {
      error = "--size takes WIDTHxHEIGHT in pixels, not '" + value + "'";
      return false;
    } else if (arg == "--seed" && !(options.seed = parseSeed(value))) {
      error = "--seed takes a whole number from 0 to 4294967295, not '" + value + "'";
      return false;
    }
  }
  return true;
}

std::optional<RunOptions> RunOptions::parse(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  if (!read(args, true, options, error)) return std::nullopt;
  if (!options.headless) {
    error = "run needs --headless (the window is 'ripen demo')";
    return std::nullopt;
  }
  if (options.script.empty()) {
    error = "run --headless needs --script FILE";
    return std::nullopt;
  }
  return options;
}

std::optional<RunOptions> RunOptions::parsePlayOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  options.width = 0;
  options.height = 0;
  if (!read(args, false, options, error)) return std::nullopt;
  return options;
}

}  // namespace ripen::app
