#include "app/text/InterruptEndsInput.h"

#include <fcntl.h>
#include <unistd.h>

namespace ripen::app {

namespace {

int emptyInput = -1;

// Puts an empty input in place of stdin, so the next read ends the input even when the signal
// came while the game was not waiting in a read.
void endInput() {
  if (emptyInput >= 0) dup2(emptyInput, STDIN_FILENO);
}

// Opens the empty input before the handler that uses it is installed.
void (*preparedEndInput())() {
  emptyInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  return endInput;
}

}  // namespace

InterruptEndsInput::InterruptEndsInput() : signals_(preparedEndInput()) {}

InterruptEndsInput::~InterruptEndsInput() {
  if (emptyInput >= 0) close(emptyInput);
  emptyInput = -1;
}

}  // namespace ripen::app
