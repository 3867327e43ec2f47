#include "app/session/StopSignals.h"

#include <atomic>

namespace ripen::app {

namespace {

// Atomics, as the signal may be handled on any of the program's threads; lock-free ones are
// safe to touch in a handler.
std::atomic<int> caught{0};
std::atomic<void (*)()> alsoOnSignal{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<void (*)()>::is_always_lock_free);

void note(int signal) {
  int none = 0;
  caught.compare_exchange_strong(none, signal);
  if (void (*also)() = alsoOnSignal.load()) also();
}

}  // namespace

StopSignals::StopSignals(void (*alsoInHandler)()) {
  caught = 0;
  alsoOnSignal = alsoInHandler;
  struct sigaction action {};
  action.sa_handler = note;
  // No SA_RESTART: a blocking read is interrupted.
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  alsoOnSignal = nullptr;
}

int StopSignals::signal() { return caught.load(); }

const char* StopSignals::name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace ripen::app
