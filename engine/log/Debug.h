#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: plain lines with a level, on stderr by default. The sink is replaceable
// (tests capture lines with Debug::Capture, the headless runner records them for dumps).
class Debug {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);
  static void Write(Level level, std::string_view line);

  // Replaces the sink; returns the previous one. An empty sink drops every line.
  static Sink SetSink(Sink sink);
  static Sink StderrSink();

  // Collects every line written while it lives (and forwards nothing).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;

   private:
    std::vector<std::string> lines_;
    Sink previous_;
  };

  static std::string_view levelName(Level level);
};

}  // namespace engine
