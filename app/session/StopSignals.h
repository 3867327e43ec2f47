#pragma once

#include <array>
#include <csignal>

#include <signal.h>

namespace ripen::app {

// While it lives, Ctrl-C (SIGINT), a closed terminal (SIGHUP) and SIGTERM no longer end the
// program at once: the handler only notes the first of them, and the front end asks
// signal() between two steps of its work and then ends the way its quit does. `alsoInHandler`,
// when given, runs in the handler too and must be async-signal-safe. One may live at a time.
class StopSignals {
 public:
  explicit StopSignals(void (*alsoInHandler)() = nullptr);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first of the signals that came since this object was made, 0 while none has.
  static int signal();
  static bool requested() { return signal() != 0; }
  // "SIGINT", "SIGHUP" or "SIGTERM".
  static const char* name(int signal);

 private:
  static constexpr std::array<int, 3> kSignals{SIGINT, SIGHUP, SIGTERM};
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace ripen::app
