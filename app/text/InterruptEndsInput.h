#pragma once

#include "app/session/StopSignals.h"

namespace ripen::app {

// While it lives, Ctrl-C, a closed terminal and SIGTERM end the game the way quit does. Besides
// noting the signal (StopSignals), the handler puts /dev/null in place of stdin: a waiting read
// is interrupted and the next one ends the input, also when the signal came between two reads;
// input that never waits (a file or a pipe that is always full) is stopped by the reader asking
// requested() between reads. The game then stores the progress before it leaves.
class InterruptEndsInput {
 public:
  InterruptEndsInput();
  ~InterruptEndsInput();
  InterruptEndsInput(const InterruptEndsInput&) = delete;
  InterruptEndsInput& operator=(const InterruptEndsInput&) = delete;

  // Whether one of the signals came since this object was made.
  static bool requested() { return StopSignals::requested(); }

 private:
  StopSignals signals_;
};

}  // namespace ripen::app
