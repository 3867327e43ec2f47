#pragma once

#include <array>
#include <csignal>

#include <signal.h>

namespace ripen::app {

// While it lives, Ctrl-C, a closed terminal and SIGTERM end the game the way quit does. The
// handler only notes the signal: without SA_RESTART it also interrupts a waiting read, so the
// game sees the end of its input, and input that never waits (a file or a pipe that is always
// full) is stopped by the reader asking requested() between reads. The game then stores the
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
