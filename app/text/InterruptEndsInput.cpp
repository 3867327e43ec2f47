#include "app/text/InterruptEndsInput.h"

namespace ripen::app {

namespace {

volatile std::sig_atomic_t signalled = 0;

}  // namespace

InterruptEndsInput::InterruptEndsInput() {
  signalled = 0;
  struct sigaction action {};
  action.sa_handler = [](int) { signalled = 1; };
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptEndsInput::~InterruptEndsInput() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool InterruptEndsInput::requested() { return signalled != 0; }

}  // namespace ripen::app
