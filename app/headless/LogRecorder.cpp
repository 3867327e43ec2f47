/*
 * Sits in front of the current log sink, keeping a copy of each line before passing it on. The
 * constructor installs it and the destructor puts the old sink back, so nested recorders must be
 * destroyed in reverse order of creation.
 */
#include "app/headless/LogRecorder.h"

namespace ripen::app {

LogRecorder::LogRecorder() {
  previous_ = engine::Debug::SetSink([this](engine::Debug::Level level, std::string_view line) {
    std::string text = level == engine::Debug::Level::Info
                           ? std::string(line)
                           : std::string(engine::Debug::levelName(level)) + ": " + std::string(line);
    {
      // Held only for the push, so the previous sink runs outside the lock.
      std::lock_guard lock(mutex_);
      lines_.push_back(std::move(text));
    }
    if (previous_) previous_(level, line);
  });
}

LogRecorder::~LogRecorder() { engine::Debug::SetSink(std::move(previous_)); }

std::vector<std::string> LogRecorder::takeNew() {
  std::lock_guard lock(mutex_);
  // With 5 lines kept and taken_ at 3, the last two are returned.
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return fresh;
}

}  // namespace ripen::app
