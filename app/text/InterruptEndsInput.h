#pragma once

#include <array>
#include <csignal>

#include <signal.h>

namespace ripen::app {

// While it lives, Ctrl-C, a closed terminal and SIGTERM end the game the way quit does. The
// handler notes the signal and puts /dev/null in place of stdin: a waiting read is interrupted
// (no SA_RESTART) and the next one ends the input, also when the signal came between two reads;
// input that never waits (a file or a pipe that is always full) is stopped by the reader asking
// requested() between reads. The game then stores the
// progress before it leaves.
class InterruptEndsInput {
 public:
  InterruptEndsInput();
  ~InterruptEndsInput();
  InterruptEndsInput(const InterruptEndsInput&) = delete;
  InterruptEndsInput& operator=(const InterruptEndsInput&) = delete;

  // Whether one of the signals came since this object was made.
  static bool requested();

 private:
  static constexpr std::array<int, 3> kSignals{SIGINT, SIGHUP, SIGTERM};
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace ripen::app
