#pragma once

#include <filesystem>
#include <memory>

#include "engine/log/Debug.h"
#include "engine/log/LogFile.h"

namespace ripen::app {

// The window game's log while it lives: every line goes to the log file (engine::LogFile, by
// default ripen.log in the user's state folder), and the sink it replaced (stderr) shows only
// warnings and errors, or every line when `verbose`. A log file that cannot be opened is said
// once, in a warning, and the game goes on without it.
class WindowLog {
 public:
  WindowLog(const std::filesystem::path& file, bool verbose);
  ~WindowLog();
  WindowLog(const WindowLog&) = delete;
  WindowLog& operator=(const WindowLog&) = delete;

  // $XDG_STATE_HOME/ripen/ripen.log, else ~/.local/state/ripen/ripen.log.
  static std::filesystem::path defaultFile();

 private:
  std::unique_ptr<engine::LogFile> file_;
  engine::Debug::Sink shown_;  // the sink replaced, put back at the end
};

}  // namespace ripen::app
