#include "app/text/InterruptEndsInput.h"

#include <fcntl.h>
#include <unistd.h>

namespace ripen::app {

namespace {

volatile std::sig_atomic_t signalled = 0;
int emptyInput = -1;

// Notes the signal and puts an empty input in place of stdin, so the next read ends the input
// even when the signal came while the game was not waiting in a read.
void endInput(int) {
  signalled = 1;
  if (emptyInput >= 0) dup2(emptyInput, STDIN_FILENO);
}

}  // namespace

InterruptEndsInput::InterruptEndsInput() {
  signalled = 0;
  emptyInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = endInput;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptEndsInput::~InterruptEndsInput() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  if (emptyInput >= 0) close(emptyInput);
  emptyInput = -1;
}

bool InterruptEndsInput::requested() { return signalled != 0; }

}  // namespace ripen::app
