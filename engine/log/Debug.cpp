/*
 * Routes each log line to one process-wide sink, guarded by a mutex. Writing and replacing the
 * sink take the same lock, so a sink is never swapped out in the middle of a line. Capture
 * installs a sink of its own and puts the old one back when it ends.
 */
#include "engine/log/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

Debug::Sink& currentSink() {
  // Built on first use, so logging works even during the static initialisation of other files.
  static Debug::Sink sink = Debug::StderrSink();
  return sink;
}

}  // namespace

std::string_view Debug::levelName(Level level) {
  switch (level) {
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    case Level::Info: break;
  }
  return "info";
}

Debug::Sink Debug::StderrSink() {
  return [](Level level, std::string_view line) {
    if (level == Level::Info) {
      // The explicit length is needed because a string_view need not end in a null character.
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    } else {
      auto name = levelName(level);
      std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                   static_cast<int>(line.size()), line.data());
    }
  };
}

void Debug::Write(Level level, std::string_view line) {
  // The lock is held while the sink runs and is not recursive, so a sink must not log or call
  // SetSink.
  std::lock_guard lock(sinkMutex());
  if (currentSink()) currentSink()(level, line);
}

void Debug::Log(std::string_view line) { Write(Level::Info, line); }
void Debug::LogWarning(std::string_view line) { Write(Level::Warning, line); }
void Debug::LogError(std::string_view line) { Write(Level::Error, line); }

Debug::Sink Debug::SetSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  // After the swap the parameter holds the old sink, which is returned.
  std::swap(currentSink(), sink);
  return sink;
}

Debug::Capture::Capture() {
  // The sink keeps this object's address, so the capture must stay in place while installed.
  // Nested captures must end in reverse order to restore the right sink.
  previous_ = SetSink([this](Level level, std::string_view line) {
    lines_.push_back(level == Level::Info ? std::string(line)
                                          : std::string(levelName(level)) + ": " + std::string(line));
  });
}

Debug::Capture::~Capture() { SetSink(std::move(previous_)); }

bool Debug::Capture::contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
