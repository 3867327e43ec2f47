#include "app/WindowLog.h"

#include <string>

#include "platform/DataFolder.h"

namespace ripen::app {

WindowLog::WindowLog(const std::filesystem::path& file, bool verbose) {
  std::string error;
  file_ = engine::LogFile::open(file, error);
  shown_ = engine::Debug::SetSink([this, verbose](engine::Debug::Level level, std::string_view line) {
    if (file_) file_->write(level, line);
    if ((verbose || level != engine::Debug::Level::Info) && shown_) shown_(level, line);
  });
  if (!file_) {
    engine::Debug::LogWarning("the log file " + file.string() + " cannot be opened (" + error +
                              "); only warnings and errors are shown (--verbose shows every line)");
  }
}

WindowLog::~WindowLog() { engine::Debug::SetSink(std::move(shown_)); }

std::filesystem::path WindowLog::defaultFile() {
  return platform::DataFolder::userFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "ripen.log";
}

}  // namespace ripen::app
